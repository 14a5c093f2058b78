#pragma once
// The battle scene's menus: the main menu that starts each level and the result panel that
// leads to the next one.

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class TextLabel;
}  // namespace Engine

namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane::Visual {

class BattleMenus : public Engine::Component {
public:
    /// Game seconds between the end of a level and its result panel.
    static constexpr float RESULT_DELAY = 1.0f;

    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<Engine::GameObject> MainMenu;
    Engine::Ref<Engine::Button> StartButton;
    Engine::Ref<Engine::GameObject> ResultPanel;
    Engine::Ref<Engine::TextLabel> ResultLabel;
    Engine::Ref<Engine::Button> ContinueButton;

    /// The start control: begins the current level.
    void StartLevel();
    /// The result panel's control: builds the next location and closes the finish window.
    void Continue();

    bool IsMainMenuShown() const;
    bool IsResultShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    Engine::Routine ShowResult(bool isVictory);
    void SetShown(Engine::Ref<Engine::GameObject>& panel, bool shown);

    Engine::EventToken _startedToken;
    Engine::EventToken _finishedToken;
};

}  // namespace Korvane::Visual
