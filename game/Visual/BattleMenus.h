#pragma once
// The battle scene's menu controls: the main menu's start control and the result panel that leads
// to the next location.

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class TextLabel;
}  // namespace Engine

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane::Visual {

class BattleMenus : public Engine::Component {
public:
    /// Game seconds between the end of a level and its result panel.
    static constexpr float RESULT_DELAY = 1.0f;

    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<TweenAnimationsDispatcher> MainMenu;
    Engine::Ref<Engine::Button> StartButton;
    /// The battle's menu (HUD and selection bar), brought back by the start control.
    Engine::Ref<Engine::GameObject> InGameMenu;
    Engine::Ref<TweenAnimationsDispatcher> ResultPanel;
    Engine::Ref<Engine::TextLabel> ResultLabel;
    Engine::Ref<Engine::Button> ContinueButton;

    /// The start control: hides the main menu, brings the in-game menu and starts the level.
    void StartLevel();
    /// The result panel's control: builds the next location and closes the finish window.
    void Continue();

    bool IsMainMenuShown() const;
    bool IsResultShown() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    Engine::Routine ShowResult(bool isVictory);

    Engine::EventToken _finishedToken;
};

}  // namespace Korvane::Visual
