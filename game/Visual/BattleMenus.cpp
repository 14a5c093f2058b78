#include "game/Visual/BattleMenus.h"

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Level/LevelDispatcher.h"

namespace Korvane::Visual {

void BattleMenus::OnEnable() {
    if (!LevelDispatcher || !MainMenu) throw Engine::SetupError("BattleMenus: not set up");
    _finishedToken =
        LevelDispatcher->OnLevelFinished.Add([this](bool v) { StartRoutine(ShowResult(v)); });
}

void BattleMenus::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get())
        dispatcher->OnLevelFinished.Remove(_finishedToken);
}

// The scene opens on the main menu.
void BattleMenus::Start() {
    if (auto* menu = InGameMenu.Get()) menu->SetActive(false);
    MainMenu->Show();
}

void BattleMenus::StartLevel() {
    if (!IsMainMenuShown()) return;
    MainMenu->Hide();
    if (auto* menu = InGameMenu.Get()) menu->SetActive(true);
    LevelDispatcher->StartLevel();
}

Engine::Routine BattleMenus::ShowResult(bool isVictory) {
    co_await Engine::WaitForSeconds{RESULT_DELAY};
    // The streak moves when the result is shown: one more per victory, back to 1 on a defeat.
    if (isVictory)
        LevelDispatcher->IncrementLevel();
    else
        LevelDispatcher->SetFirstLevel();
    if (auto* label = ResultLabel.Get()) label->SetText(isVictory ? "Victory!" : "Defeat");
    if (auto* panel = ResultPanel.Get()) panel->Show();
}

void BattleMenus::Continue() {
    if (!IsResultShown()) return;
    ResultPanel->Hide();
    LevelDispatcher->CreateLevel();
    // The in-game menu hands over to the main menu from here.
    LevelDispatcher->InvokeOnLevelFinishWindowClosed();
}

bool BattleMenus::IsMainMenuShown() const {
    return MainMenu && MainMenu->IsShown();
}
bool BattleMenus::IsResultShown() const {
    return ResultPanel && ResultPanel->IsShown();
}

void BattleMenus::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(MainMenu);
    map.Remap(StartButton);
    map.Remap(InGameMenu);
    map.Remap(ResultPanel);
    map.Remap(ResultLabel);
    map.Remap(ContinueButton);
}

}  // namespace Korvane::Visual
