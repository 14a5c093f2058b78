#include "game/Visual/BattleMenus.h"

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Level/LevelDispatcher.h"

namespace Korvane::Visual {

void BattleMenus::OnEnable() {
    if (!LevelDispatcher) throw Engine::SetupError("BattleMenus: no LevelDispatcher");
    _startedToken = LevelDispatcher->OnLevelStarted.Add(
        [this](Core::LevelLocation&) { SetShown(MainMenu, false); });
    _finishedToken =
        LevelDispatcher->OnLevelFinished.Add([this](bool v) { StartRoutine(ShowResult(v)); });
    SetShown(MainMenu, true);
    SetShown(ResultPanel, false);
}

void BattleMenus::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get()) {
        dispatcher->OnLevelStarted.Remove(_startedToken);
        dispatcher->OnLevelFinished.Remove(_finishedToken);
    }
}

void BattleMenus::StartLevel() {
    if (IsMainMenuShown() && LevelDispatcher) LevelDispatcher->StartLevel();
}

Engine::Routine BattleMenus::ShowResult(bool isVictory) {
    co_await Engine::WaitForSeconds{RESULT_DELAY};
    // The streak moves when the result is shown: one more per victory, back to 1 on a defeat.
    if (isVictory)
        LevelDispatcher->IncrementLevel();
    else
        LevelDispatcher->SetFirstLevel();
    if (auto* label = ResultLabel.Get()) label->SetText(isVictory ? "Victory!" : "Defeat");
    SetShown(ResultPanel, true);
}

void BattleMenus::Continue() {
    if (!IsResultShown()) return;
    SetShown(ResultPanel, false);
    LevelDispatcher->CreateLevel();
    LevelDispatcher->InvokeOnLevelFinishWindowClosed();
    SetShown(MainMenu, true);
}

bool BattleMenus::IsMainMenuShown() const {
    return MainMenu && MainMenu->ActiveSelf();
}
bool BattleMenus::IsResultShown() const {
    return ResultPanel && ResultPanel->ActiveSelf();
}

void BattleMenus::SetShown(Engine::Ref<Engine::GameObject>& panel, bool shown) {
    if (auto* object = panel.Get()) object->SetActive(shown);
}

void BattleMenus::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(MainMenu);
    map.Remap(StartButton);
    map.Remap(ResultPanel);
    map.Remap(ResultLabel);
    map.Remap(ContinueButton);
}

}  // namespace Korvane::Visual
