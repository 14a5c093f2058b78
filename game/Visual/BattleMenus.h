#pragma once
// The battle scene's main menu control: the scene opens on the main menu, and its start control
// brings the in-game menu and starts the level.

#include "engine/scene/Component.h"

namespace Engine {
class Button;
}

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane::Visual {

class BattleMenus : public Engine::Component {
public:
    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<TweenAnimationsDispatcher> MainMenu;
    Engine::Ref<Engine::Button> StartButton;
    /// The battle's menu (HUD and selection bar), brought back by the start control.
    Engine::Ref<Engine::GameObject> InGameMenu;

    /// The start control: hides the main menu, brings the in-game menu and starts the level.
    void StartLevel();

    bool IsMainMenuShown() const;

protected:
    void Start() override;
    void OnEnable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;
};

}  // namespace Korvane::Visual
