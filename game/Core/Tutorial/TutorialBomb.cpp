#include "game/Core/Tutorial/TutorialBomb.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Misc/DelayedAction.h"
#include "game/Visual/TutorialHand.h"

namespace Korvane::Core {

bool TutorialBomb::IsPassed() const {
    return Engine::KeyValueStore::Current().GetInt(TUTORIAL_BOMB_FINISHED, 0) > 0;
}

void TutorialBomb::ExecuteAfterDelay(float delay, std::function<void()> action) {
    Misc::ExecuteAfterDelay(delay, std::move(action));
}

void TutorialBomb::Start() {
    if (!levelDispatcher) throw Engine::SetupError("TutorialBomb: no LevelDispatcher");
    // Kept for the component's life; every start of level 7 schedules the tutorial again.
    _startedToken = levelDispatcher->OnLevelStarted.Add([this](LevelLocation&) {
        ++_levelStarts;
        if (levelDispatcher->TotalLevelsCompleted() != LEVELS_COMPLETED_BEFORE) return;
        ExecuteAfterDelay(START_DELAY, [self = Engine::Ref<TutorialBomb>(this), at = _levelStarts] {
            // A moment of a level already over is no moment of the one now running.
            if (self && self->_levelStarts == at) self->StartTutorial();
        });
    });
}

void TutorialBomb::OnDestroy() {
    if (auto* dispatcher = levelDispatcher.Get()) dispatcher->OnLevelStarted.Remove(_startedToken);
}

void TutorialBomb::StartTutorial() {
    if (!blackScreen || !activateBombButton || !handCursor || !handCursorPosition || !bombService)
        throw Engine::SetupError("TutorialBomb: not set up");
    // Pointing at a bomb that cannot fall (one fell already, or the level has ended) would hold
    // the battle frozen for good: the next start of the level tries again.
    if (!bombService->IsAvailableThisLevel()) return;
    _running = true;
    ShowGuidance();
    if (UnitFactory* factory = bombService->Factory()) factory->FreezeAll(true);
    activateBombButton->gameObject().SetActive(true);
    Engine::Ref<TutorialBomb> self = this;
    activateBombButton->OnClick.AddListener([self] {
        Engine::Log::Info("tutorial activate bomb click");
        if (!self) return;
        // The popup that opens now guides on its own, and its backdrop is to dim the bomb
        // button as deeply as the rest: this dimming and the hand on the button step aside.
        if (self->_running) {
            self->handCursor->Hide();
            self->blackScreen->Hide();
        }
        self->OnTutorialActivate.Raise();
    });
    bombService->OnBombSpawned.Add([self] {
        if (self) self->FinishTutorial();
    });
    OnTutorialStarted.Raise();
}

void TutorialBomb::ShowGuidance() {
    blackScreen->Show();
    handCursor->Show(*handCursorPosition);
    handCursor->SetAnimation(Visual::TutorialHand::Animations::Click);
}

void TutorialBomb::PointAgain() {
    if (_running) ShowGuidance();
}

void TutorialBomb::FinishTutorial() {
    _running = false;
    Engine::KeyValueStore::Current().SetInt(TUTORIAL_BOMB_FINISHED, 1);
    Engine::KeyValueStore::Current().Save();  // a crash must not bring the tutorial back
    handCursor->Hide();
    blackScreen->Hide();
    OnTutorialFinished.Raise();
}

}  // namespace Korvane::Core
