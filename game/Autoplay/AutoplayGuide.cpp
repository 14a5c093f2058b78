/*
 * Decides, one call at a time, how the automatic player answers popups, tutorials and a level
 * about to be lost. Decide is a ladder of fixed priority: enemy popup, bomb popup, pointing hand,
 * running tutorial, menu, then the emergency bomb. The first rung that applies returns, so the
 * order of the blocks is part of the behaviour. The scene objects are looked up once in the
 * constructor and tested for null at each use. `tap` is written only when the answer is Tap or
 * Hold.
 */
#include "game/Autoplay/AutoplayGuide.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Autoplay/AutoplayShopper.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Core/Tutorial/TutorialUpgrade.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/BombPopupController.h"
#include "game/Visual/EnemyPopupController.h"
#include "game/Visual/TutorialHand.h"

namespace Korvane::Autoplay {
namespace {

// Precondition: the component's object has a UiRect. World x and y serve directly as the tap
// point, and depth is dropped.
glm::vec2 CentreOf(const Engine::Component& component) {
    glm::vec3 p = component.GetComponent<Engine::UiRect>()->WorldPosition();
    return {p.x, p.y};
}

// Steps at which Decide may hold a finger in the dashed frame; these numbers must stay in line
// with the tutorial's own step count.
bool IsPlacementStep(int step) {
    return step == 4 || step == 8 || step == 12;
}

}  // namespace

AutoplayGuide::AutoplayGuide(Engine::Scene& scene, std::uint64_t seed)
    : _dispatcher(scene.FindObjectOfType<Core::LevelDispatcher>(true)),
      _tutorial(scene.FindObjectOfType<Core::Tutorial>(true)),
      _upgradeTutorial(scene.FindObjectOfType<Core::TutorialUpgrade>(true)),
      _hand(scene.FindObjectOfType<Visual::TutorialHand>(true)),
      _bombPopup(scene.FindObjectOfType<Visual::BombPopupController>(true)),
      _enemyPopup(scene.FindObjectOfType<Visual::EnemyPopupController>(true)),
      _bomb(scene.FindObjectOfType<Core::BombService>(true)),
      _wallet(scene.FindObjectOfType<Core::PlayerWallet>(true)),
      _units(scene.FindObjectOfType<Core::UnitsDataProvider>(true)),
      _random(seed * 7919 + 17) {
    // The button is found by its object's name, so renaming that object leaves the reference null,
    // and Decide then only waits while the popup is shown.
    if (auto* popup = _enemyPopup.Get())
        for (auto* button : popup->gameObject().GetComponentsInChildren<Engine::Button>(true))
            if (button->gameObject().Name() == "OkButton") _enemyPopupOk = button;
}

// Shown and done fading in: the moment a player would react to it.
bool AutoplayGuide::Visible(Engine::Component* component) const {
    if (!component || !component->gameObject().ActiveInHierarchy()) return false;
    auto* group = component->GetComponent<Engine::OpacityGroup>();
    // TweenFadeOutAnimation makes the group interactable only when its fade-in ends, which is what
    // marks the object as ready. Without a group, being active is enough.
    return !group || group->Interactable();
}

// Leaves `tap` untouched on failure, so callers can chain several buttons with || and the first
// interactable one wins.
bool AutoplayGuide::TapButton(Engine::Button* button, glm::vec2& tap) const {
    if (!button || !button->IsInteractable()) return false;
    tap = CentreOf(*button);
    return true;
}

bool AutoplayGuide::InDanger() const {
    Core::LevelLocation* level = _dispatcher ? _dispatcher->CurrentLevel() : nullptr;
    Core::UnitFactory* factory = _bomb ? _bomb->Factory() : nullptr;
    if (!level || !level->FinishLine || !factory) return false;
    float finish = level->FinishLine->transform().Position().z;
    int close = 0, enemies = 0;
    for (Core::UnitBehaviour* unit : factory->Units()) {
        if (unit->Team() != Core::Team::Enemy || !unit->IsAlive()) continue;
        ++enemies;
        // The difference is signed, so an enemy already past the line on the low side of z counts
        // as close too. With the finish at z 0, living enemies at 5, 20 and 30 mean danger: one is
        // nearer than 7 and there are three in all. Two enemies at 5 do not.
        close += unit->Position().z - finish < DANGER_DISTANCE;
    }
    return close > 0 && enemies >= DANGER_ENEMIES;
}

bool AutoplayGuide::SavingForUnit() const {
    Core::PlayerWallet* wallet = _wallet.Get();
    Core::UnitsDataProvider* units = _units.Get();
    if (!wallet || !units || !_bomb) return false;
    const Core::UnitConfig* cheapest = AutoplayShopper::CheapestForSale(*units);
    // With 50 crystals, a bomb at 20 and the cheapest unit at 40, 30 is less than 40, so the bomb
    // is held back. With 60, exactly 40 would remain and the bomb is allowed. When nothing is for
    // sale the result is false.
    return cheapest && wallet->Balance(Core::Currencies::Hard) - _bomb->BombCost() <
                           cheapest->UnlockRequirement().Value;
}

AutoplayGuide::Decision AutoplayGuide::Decide(bool inMenu, glm::vec2& tap) {
    // While this popup is up the answer is Tap or Wait, never None, so nothing below is
    // considered.
    if (Visual::EnemyPopupController* popup = _enemyPopup.Get(); popup && popup->IsShown())
        return TapButton(_enemyPopupOk.Get(), tap) ? Decision::Tap : Decision::Wait;

    if (Visual::BombPopupController* popup = _bombPopup.Get(); popup && popup->IsOpen()) {
        // Whichever way of getting the bomb is offered; an advertisement never pays, so close.
        if (TapButton(popup->bombTutorialButton.Get(), tap) ||
            TapButton(popup->buyBombButton.Get(), tap) || TapButton(popup->closeButton.Get(), tap))
            return Decision::Tap;
        return Decision::Wait;
    }

    // The hand points at a control: tap where the fingertip is.
    if (Visual::TutorialHand* hand = _hand.Get(); Visible(hand) && !hand->Anchor()) {
        glm::vec3 tip = hand->GetComponent<Engine::UiRect>()->WorldPosition();
        tap = {tip.x, tip.y};
        return Decision::Tap;
    }

    // From step 1 until the final step the tutorial owns the play: every path in this block
    // returns, so no emergency bomb falls during it.
    if (Core::Tutorial* tutorial = _tutorial.Get(); tutorial && tutorial->IsActiveAndEnabled() &&
                                                    tutorial->Step() >= 1 &&
                                                    tutorial->Step() < Core::Tutorial::FINAL_STEP) {
        TweenAnimation* marker = tutorial->Dashline.Get();
        if (IsPlacementStep(tutorial->Step()) && Visible(marker)) {
            // Somewhere inside the dashed frame, as a finger would.
            auto corners = marker->GetComponent<Engine::UiRect>()->WorldCorners();
            glm::vec2 lo{corners[0].x, corners[0].y}, hi{corners[2].x, corners[2].y};
            // Braces evaluate left to right, so x takes the first draw and y the second, and equal
            // seeds repeat the same points. Each call draws a new point.
            glm::vec2 u{static_cast<float>(_random.NextDouble()),
                        static_cast<float>(_random.NextDouble())};
            // Keeps 15% of the frame clear on each side: between x 100 and 300 the point falls
            // from 130 up to 270, and a draw of 0.5 gives 200.
            tap = lo + (hi - lo) * (0.15f + 0.7f * u);
            return Decision::Hold;
        }
        return Decision::Wait;
    }

    if (inMenu) {
        Core::TutorialUpgrade* upgrade = _upgradeTutorial.Get();
        // A pending upgrade tutorial holds the menu still until its hand is ready to follow.
        // Either way the menu returns here and never reaches the bomb check.
        return upgrade && upgrade->IsPending() ? Decision::Wait : Decision::None;
    }

    // About to lose: a bomb if the crystals are there, none fell in this level yet and they
    // are not put by for a unit.
    if (_dispatcher && !_dispatcher->IsLevelFinished && _bombPopup && _bomb &&
        _bomb->IsAbleToBuy() && !SavingForUnit() && InDanger() &&
        TapButton(_bombPopup->activateBombButton.Get(), tap))
        return Decision::Tap;
    // Also reached when a bomb is wanted but its button cannot be tapped; None rather than Wait
    // lets ordinary play go on.
    return Decision::None;
}

}  // namespace Korvane::Autoplay
