#pragma once
// The battle's menu (HUD and selection bar): hands over to the main menu when the result window
// of a level is closed.

#include "engine/scene/Component.h"

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane::Visual {

class InGameMenu : public Engine::Component {
public:
    static constexpr float MAIN_MENU_DELAY = 1.5f;

    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<TweenAnimationsDispatcher> MainMenu;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventToken _closedToken;
};

}  // namespace Korvane::Visual
