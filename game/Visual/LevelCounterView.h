#pragma once
// Shows the number of the level being played; it changes when a level starts.

#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class TextLabel;
}

namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane::Visual {

class LevelCounterView : public Engine::Component {
public:
    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Redraw();
    Engine::Ref<Engine::TextLabel> _label;
    std::string _textFormat;
    Engine::EventToken _startedToken;
};

}  // namespace Korvane::Visual
