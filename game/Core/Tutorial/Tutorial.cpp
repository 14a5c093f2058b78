/*
 * Runs the guided first level as a step counter advanced from several places.
 * LevelStartedEventHandler moves it from 0 to 1, Update does the timed and placement steps, and a
 * tap on a unit button moves it on through NextStepConditioned. Each kind takes four steps: point
 * at its button, wait for the tap, show the zone, wait until the energy is spent. NextStep resets
 * the step's clock, so delays count from the start of the current step. Init must supply the unit
 * factory before the sequence needs to freeze the battle.
 */
#include "game/Core/Tutorial/Tutorial.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Level/LevelFactory.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Services/Ads.h"
#include "game/Visual/TutorialHand.h"

namespace Korvane::Core {

// Chooses the mode once. Outside tutorial mode the component disables itself and destroys the
// tutorial visuals, so the sequence has nothing left to draw with.
void Tutorial::Awake() {
    if (!LevelDispatcher) throw Engine::SetupError("Tutorial: no LevelDispatcher");
    if (LevelDispatcher->IsTutorialLevel()) {
        InitTutorialMode();
        return;
    }
    _3::Scripts::Services::Ads::ShowBanner();
    SetEnabled(false);
    if (Engine::GameObject* visuals = TutorialObject.Get()) Engine::Destroy(visuals);
}

void Tutorial::InitTutorialMode() {
    // Checked together up front, so a half-wired scene fails before any of the three systems has
    // been initialised.
    if (!PlayerEnergy || !LevelFactory || !EnemySpawner || !EnergyConfig || !LevelLocationsConfig ||
        !EnemySpawnerConfig)
        throw Engine::SetupError("Tutorial: a tutorial-mode reference is missing");
    PlayerEnergy->Init(*EnergyConfig);
    LevelFactory->Init(*LevelLocationsConfig);
    EnemySpawner->Init(*EnemySpawnerConfig);
    for (auto& panel : DisabledUI) {
        if (!panel) continue;
        panel->gameObject().SetActive(false);
        panel->SetEnabled(false);
    }
    // TutorialUpgrade reads the same stored key and stays out while it is below 1, so this reset
    // holds it back until a loss is counted.
    Engine::KeyValueStore::Current().SetInt(LOSINGS_COUNT, 0);
}

// Each subscription keeps its own token, because two handlers listen to the same window-closed
// event and OnDisable has to remove both.
void Tutorial::OnEnable() {
    _startedToken = LevelDispatcher->OnLevelStarted.Add(
        [this](LevelLocation& location) { LevelStartedEventHandler(location); });
    _closedToken =
        LevelDispatcher->OnLevelFinishWindowClosed.Add([this] { LevelWindowClosedEventHandler(); });
    _finishedToken =
        LevelDispatcher->OnLevelFinishWindowClosed.Add([this] { LevelFinishedEventHandler(); });
}

void Tutorial::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get()) {
        dispatcher->OnLevelStarted.Remove(_startedToken);
        dispatcher->OnLevelFinishWindowClosed.Remove(_closedToken);
        dispatcher->OnLevelFinishWindowClosed.Remove(_finishedToken);
    }
}

void Tutorial::LevelStartedEventHandler(LevelLocation&) {
    // Both conditions matter: a later level start finds the step already past 0 and cannot rewind
    // the sequence.
    if (_step == 0 && LevelDispatcher->Level() == 1) {
        _step = 1;
        // The restriction belongs to the guided sequence only: a tutorial-mode scene that starts
        // past the first level must not block placement.
        if (Engine::GameObject* zone = TutorialFirstLevelRestrictionZone.Get())
            zone->SetActive(true);
        OnStepChanged.Raise(_step);
    }
}

void Tutorial::LevelWindowClosedEventHandler() {
    // While tutorial mode still holds, closing the window leaves the scene alone. Once it has
    // ended, the reload lets Awake take its other branch.
    if (LevelDispatcher->IsTutorialLevel()) return;
    // The first defeat: the scene starts again, outside tutorial mode.
    Engine::SceneManager& scenes = Engine::SceneManager::Current();
    scenes.LoadScene(scenes.ActiveSceneIndex());
}

void Tutorial::NextStep() {
    _step += 1;
    // Every delay in Update is measured from here; without the reset, time spent in earlier steps
    // would count towards the next one.
    _time = 0.0f;
    OnStepChanged.Raise(_step);
}

void Tutorial::NextStepConditioned() {
    if (!_isTrackingClickEvent) return;
    // Clearing the flag first means a second tap does nothing until PointAtButton sets it again.
    _isTrackingClickEvent = false;
    NextStep();
}

UnitFactory& Tutorial::Factory() const {
    if (!_factory) throw Engine::SetupError("Tutorial: Init has not run");
    return *_factory;
}

void Tutorial::SetButtonEnabled(UnitSelectButtonView* view, bool enabled) {
    if (!view) throw Engine::SetupError("Tutorial: a unit button is missing");
    if (Engine::Button* button = view->Button()) button->SetEnabled(enabled);
}

void Tutorial::PointAtButton(UnitSelectButtonView& view) {
    Engine::Button* button = view.Button();
    auto* rect = view.GetComponent<Engine::UiRect>();
    // ShowPlacement and EndPlacement use the black screen and the hand without checking them,
    // relying on this check in an earlier step.
    if (!button || !rect || !LevelBlackScreen || !TutorialHand)
        throw Engine::SetupError("Tutorial: the pointing visuals are missing");
    LevelBlackScreen->Show();
    TutorialHand->SetAnchor(nullptr);
    TutorialHand->Show(*rect);
    TutorialHand->SetAnimation(Visual::TutorialHand::Animations::Click);
    _isTrackingClickEvent = true;
    // Never removed: it only advances while a tap is awaited.
    button->OnClick.AddListener([self = Engine::Ref<Tutorial>(this)] {
        if (self) self->NextStepConditioned();
    });
}

void Tutorial::ShowPlacement(Engine::UiRect& zone, Engine::UiRect& dashlineRect) {
    if (!Dashline || !SpawnHint)
        throw Engine::SetupError("Tutorial: the placement visuals are missing");
    LevelBlackScreen->Hide();
    TutorialHand->SetAnchor(&zone);
    TutorialHand->SetAnimation(Visual::TutorialHand::Animations::None);
    Dashline->Show();
    if (auto* marker = Dashline->GetComponent<Engine::UiRect>())
        marker->SetAnchoredPosition(dashlineRect.AnchoredPosition());
    SpawnHint->SetEnabled(true);
}

// Placement is inferred from the energy rather than observed: it counts as done when the pool no
// longer covers the selected unit. If the cost is 30 and the pool holds 30, spending it leaves 0,
// and 0 < 30 ends the step. The energy granted must cover the cost, or the step would end in the
// same Update that opened it.
bool Tutorial::PlacementDone() const {
    UnitConfig* selected = UnitGroupSelectView ? UnitGroupSelectView->SelectedUnit() : nullptr;
    if (!selected) throw Engine::SetupError("Tutorial: no unit kind is selected");
    return PlayerEnergy->Amount() < selected->EnergyCost();
}

void Tutorial::EndPlacement() {
    Dashline->Hide();
    // The hand is shared with the later tutorials: it must not keep following this zone.
    TutorialHand->SetAnchor(nullptr);
    TutorialHand->Hide();
    SpawnHint->SetEnabled(false);
    Factory().FreezeAll(false);
}

void Tutorial::Update() {
    if (_step >= 1) _time += Engine::Time::DeltaTime();

    if (_step == 1) {
        // The pool stays empty until the hand appears, whatever regenerates.
        PlayerEnergy->TryConsume(PlayerEnergy->Amount());
        if (_time > FIRST_HAND_DELAY) {
            PlayerEnergy->Increase(BARRICADE_ENERGY);
            PointAtButton(*BarricadeView);
            SetButtonEnabled(MeleeView.Get(), false);
            SetButtonEnabled(RangedView.Get(), false);
            NextStep();
        }
    }

    // The clock restarts with each step, so this means more than 3 seconds within one step, not
    // since the level began. The call repeats every frame until EndPlacement unfreezes the units.
    if (_step >= 1 && _step <= 4 && _time > EARLY_FREEZE_DELAY) Factory().FreezeAll(true);

    // These steps last a single pass: the tap led here, and NextStep at the end moves straight on
    // to waiting for the placement.
    if (_step == 3 || _step == 7 || _step == 11) {
        Engine::UiRect* zone = _step == 3   ? BarricadeZone.Get()
                               : _step == 7 ? MeleeZone.Get()
                                            : RangedZone.Get();
        Engine::UiRect* marker = _step == 3   ? BarricadeDashlineRect.Get()
                                 : _step == 7 ? MeleeDashlineRect.Get()
                                              : RangedDashlineRect.Get();
        if (!zone || !marker)
            throw Engine::SetupError("Tutorial: a zone or marker rect is missing");
        ShowPlacement(*zone, *marker);
        NextStep();
    }

    // Must come before the blocks for steps 5, 9 and 13, which can then see the new step in the
    // same frame.
    if ((_step == 4 || _step == 8 || _step == 12) && PlacementDone()) {
        EndPlacement();
        NextStep();
    }

    if (_step == 5) {
        // EndPlacement has just unfrozen the battle, so it runs for 2 seconds before the next kind
        // is introduced. The early return skips only blocks that belong to later steps.
        if (_time <= NEXT_KIND_DELAY) return;
        Factory().FreezeAll(true);
        PlayerEnergy->Increase(MELEE_ENERGY);
        PointAtButton(*MeleeView);
        SetButtonEnabled(MeleeView.Get(), true);
        SetButtonEnabled(BarricadeView.Get(), false);
        NextStep();
    }

    if (_step == 9) {
        if (_time <= NEXT_KIND_DELAY) return;
        Factory().FreezeAll(true);
        PlayerEnergy->Increase(RANGED_ENERGY);
        PointAtButton(*RangedView);
        SetButtonEnabled(RangedView.Get(), true);
        SetButtonEnabled(MeleeView.Get(), false);
        SetButtonEnabled(BarricadeView.Get(), false);
        NextStep();
    }

    // Reached in the same Update that ends the Ranged placement. The step stays at 13, so this
    // repeats each frame and must remain harmless to repeat.
    if (_step == FINAL_STEP) {
        SetButtonEnabled(BarricadeView.Get(), true);
        SetButtonEnabled(MeleeView.Get(), true);
        SetButtonEnabled(RangedView.Get(), true);
        if (Engine::GameObject* zone = TutorialFirstLevelRestrictionZone.Get())
            zone->SetActive(false);
    }
}

}  // namespace Korvane::Core
