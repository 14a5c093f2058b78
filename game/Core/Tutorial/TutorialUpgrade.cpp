/*
 * Waits until the player has lost a level, then leads them through one upgrade in the menu's melee
 * window. Start decides whether there is anything to do, subscribes to the level events and
 * schedules the delay. TryGuide, polled from Update, shows the guidance once _pending and _due are
 * set, no battle is on and the melee panel is visible. A level start puts it aside, and the
 * window's upgrade event leads to FinishTutorial, which stores the finished flag.
 */
#include "game/Core/Tutorial/TutorialUpgrade.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Misc/DelayedAction.h"
#include "game/Visual/Shop/UnitUpgradeWindow.h"
#include "game/Visual/TutorialHand.h"

namespace Korvane::Core {

void TutorialUpgrade::ExecuteAfterDelay(float delay, std::function<void()> action) {
    Misc::ExecuteAfterDelay(delay, std::move(action));
}

void TutorialUpgrade::Start() {
    auto& store = Engine::KeyValueStore::Current();
    // Both keys default to 0, so a profile without a loss stops here, as does one that has
    // finished. _pending then stays false and TryGuide returns at its first test.
    if (store.GetInt(LOSINGS_COUNT, 0) < 1 || store.GetInt(TUTORIAL_UPGRADE_FINISHED, 0) > 0) {
        if (auto* visuals = tutorialObject.Get()) visuals->SetActive(false);
        return;
    }
    if (!levelDispatcher) throw Engine::SetupError("TutorialUpgrade: no LevelDispatcher");
    _pending = true;
    // Both level handlers capture a bare this, so OnDestroy has to remove them by their tokens.
    _startedToken = levelDispatcher->OnLevelStarted.Add([this](LevelLocation&) {
        _inBattle = true;
        PutGuidanceAside();
    });
    _closedToken = levelDispatcher->OnLevelFinishWindowClosed.Add([this] { _inBattle = false; });
    // The delayed action may outlive the component, so it holds a Ref and tests it first.
    ExecuteAfterDelay(START_DELAY, [self = Engine::Ref<TutorialUpgrade>(this)] {
        if (!self) return;
        self->_due = true;
        self->TryGuide();
    });
}

void TutorialUpgrade::OnDestroy() {
    if (auto* dispatcher = levelDispatcher.Get()) {
        dispatcher->OnLevelStarted.Remove(_startedToken);
        dispatcher->OnLevelFinishWindowClosed.Remove(_closedToken);
    }
}

// Closing the result window only clears _inBattle, so this polling is what brings the guidance
// back.
void TutorialUpgrade::Update() {
    TryGuide();
}

// Guides only over the menu: a level started within the delay leaves it to the next menu.
void TutorialUpgrade::TryGuide() {
    if (!_pending || !_due || _guiding || _inBattle) return;
    Visual::UnitUpgradeWindow* melee = meleeUpgradePanel.Get();
    if (!melee || !melee->gameObject().ActiveInHierarchy()) return;
    // After a battle only the guidance is shown again; a second StartTutorial would add the
    // listeners twice and raise OnTutorialStarted again.
    if (_started)
        ShowGuidance();
    else
        StartTutorial();
}

void TutorialUpgrade::StartTutorial() {
    if (!blackScreen || !barricadePanel || !meleeUpgradePanel || !rangedPanel || !handCursor ||
        !handCursorPosition || !tutorialObject)
        throw Engine::SetupError("TutorialUpgrade: not set up");
    Engine::Log::Info("tutorial started");
    _started = true;
    ShowGuidance();
    Visual::UnitUpgradeWindow& melee = *meleeUpgradePanel;
    melee.BackupListeners();
    melee.PrepareForTutorial();
    Engine::Ref<Visual::UnitUpgradeWindow> meleeRef = &melee;
    // The click only asks the window to upgrade; the tutorial ends on the window's
    // OnUpgradedInTutorial event.
    if (Engine::Button* button = melee.TutorialButton())
        button->OnClick.AddListener([meleeRef] {
            if (meleeRef) meleeRef->TutorialUpgrade();
        });
    melee.OnUpgradedInTutorial.Add([self = Engine::Ref<TutorialUpgrade>(this)] {
        if (self) self->FinishTutorial();
    });
    OnTutorialStarted.Raise();
}

void TutorialUpgrade::ShowGuidance() {
    _guiding = true;
    tutorialObject->SetActive(true);
    blackScreen->Show();
    handCursor->Show(*handCursorPosition);
    handCursor->SetAnimation(Visual::TutorialHand::Animations::Click);
    // The idle windows' preparation ends at their next refresh; it is renewed at every return.
    barricadePanel->PrepareForTutorialInactive();
    rangedPanel->PrepareForTutorialInactive();
}

// Leaves _pending and _started set, so TryGuide can show the guidance again later.
void TutorialUpgrade::PutGuidanceAside() {
    if (!_guiding) return;
    _guiding = false;
    if (auto* hand = handCursor.Get()) hand->Hide();
    if (auto* overlay = blackScreen.Get()) overlay->Hide();
}

void TutorialUpgrade::FinishTutorial() {
    _pending = false;
    _guiding = false;
    auto& store = Engine::KeyValueStore::Current();
    store.SetInt(TUTORIAL_UPGRADE_FINISHED, 1);
    if (auto* hand = handCursor.Get()) hand->Hide();
    if (auto* overlay = blackScreen.Get()) overlay->Hide();
    store.SetInt(TUTORIAL_UPGRADE_FINISHED, 1);
    store.Save();  // a crash must not bring the tutorial back
}

}  // namespace Korvane::Core
