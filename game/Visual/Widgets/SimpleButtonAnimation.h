#pragma once
// A short squash of its button on each click.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
}

namespace Korvane::Visual {

class SimpleButtonAnimation : public Engine::Component {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Button> _button;
    Engine::EventToken _listener{};
};

}  // namespace Korvane::Visual
