/*
 * Checks the level number each time a level is spawned and opens the enemy popup at the two
 * special levels. The axe goes straight to ShowEnemyPopup, while the chainsaw first waits for the
 * new-world popup to be hidden. Either may then wait again in a routine until no listed panel is
 * leaving. The _waiting and _showPending flags keep each wait single, and OnDisable cancels both.
 */
#include "game/Visual/EnemyPopupController.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Visual/PanelTraffic.h"
#include "game/Visual/Popups/NewWorldPopupController.h"

namespace Korvane::Visual {

void EnemyPopupController::OnEnable() {
    if (!levelDispatcher || !enemyPopup || !axeEnemyObject || !chainsawEnemyObject)
        throw Engine::SetupError("EnemyPopupController: not set up");
    _spawnedToken = levelDispatcher->OnLevelSpawned.Add(
        [this](Core::LevelLocation& location) { CheckLevel(location); });
}

void EnemyPopupController::OnDisable() {
    if (auto* dispatcher = levelDispatcher.Get()) dispatcher->OnLevelSpawned.Remove(_spawnedToken);
    StopWaiting();
    // The stopped routine never reaches the line that clears this flag; left true, it would keep
    // ShowEnemyPopup from starting another wait.
    _showPending = false;  // deactivation ends the routine
}

void EnemyPopupController::CheckLevel(Core::LevelLocation&) {
    int level = levelDispatcher->LevelNumber();
    Engine::Log::Info(Engine::Format("enemy popup controller check. level: {0}", level));
    if (level == AXE_LEVEL) {
        ShowEnemyPopup(EnemyImageType::Axe);
    } else if (level == CHAINSAW_LEVEL && newWorldPopupController && !_waiting) {
        // The new world is announced first; the chainsaw enemy follows its dismissal.
        _waiting = true;
        _hiddenToken = newWorldPopupController->OnPopUpHidden.Add([this] {
            // Unsubscribes first, so one announcement leads to one popup at most. The level is
            // then read again because it may have changed during the wait; at 12, for example,
            // nothing is shown.
            StopWaiting();
            if (levelDispatcher && levelDispatcher->LevelNumber() == CHAINSAW_LEVEL)
                ShowEnemyPopup(EnemyImageType::Chainsaw);
        });
    }
}

void EnemyPopupController::StopWaiting() {
    if (!_waiting) return;
    _waiting = false;
    if (auto* popup = newWorldPopupController.Get()) popup->OnPopUpHidden.Remove(_hiddenToken);
}

void EnemyPopupController::ShowEnemyPopup(EnemyImageType type) {
    if (type != EnemyImageType::Axe && type != EnemyImageType::Chainsaw)
        throw Engine::ArgumentError("EnemyPopupController::ShowEnemyPopup: type out of range");
    // Both pictures are switched off before one is switched on, so a repeated call never leaves
    // two visible.
    axeEnemyObject->SetActive(false);
    chainsawEnemyObject->SetActive(false);
    (type == EnemyImageType::Axe ? axeEnemyObject : chainsawEnemyObject)->SetActive(true);
    if (!PanelTraffic::AnyLeaving(waitForPanels)) {
        enemyPopup->Show();
        return;
    }
    // A call during a wait only swaps the picture; the routine already running will show the
    // popup.
    if (!_showPending) _showRoutine = StartRoutine(ShowWhenClear());
}

Engine::WaitUntil EnemyPopupController::UntilNoPanelLeaves() const {
    return {[this] { return !PanelTraffic::AnyLeaving(waitForPanels); }};
}

Engine::Routine EnemyPopupController::ShowWhenClear() {
    _showPending = true;
    co_await UntilNoPanelLeaves();
    _showPending = false;
    enemyPopup->Show();
}

void EnemyPopupController::HideEnemyPopup() {
    // Closing during the wait also cancels the routine, which would otherwise open the popup after
    // it was dismissed.
    if (_showPending) {
        StopRoutine(_showRoutine);
        _showPending = false;
    }
    enemyPopup->Hide();
}

bool EnemyPopupController::IsShown() const {
    return enemyPopup && enemyPopup->IsShown();
}

void EnemyPopupController::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(axeEnemyObject);
    map.Remap(chainsawEnemyObject);
    map.Remap(enemyPopup);
}

}  // namespace Korvane::Visual
