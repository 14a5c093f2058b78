/*
 * Plays the game by injecting touches with a single finger, at most one press or lift per frame.
 * BeforeFrame first ends a tap from the frame before, then serves the daily gift, an open result
 * window, the guide's decision, the menu and finally the battle; whichever needs the frame returns
 * early. A tap therefore spans two calls, while a guided hold stays down until the guide stops
 * asking for it or a window takes over. In battle, a unit is chosen, its button selected, its
 * energy saved up and the ground tapped, over as many turns as that takes.
 */
#include "game/Autoplay/AutoplayPlayer.h"

#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "game/Visual/ResultWindow.h"

namespace Korvane::Autoplay {
namespace {

// The pointers found are kept raw for the player's whole life, so those scene objects must outlive
// it.
template <typename T>
T* Require(Engine::Scene& scene, const char* what) {
    T* found = scene.FindObjectOfType<T>(true);
    if (!found) throw Engine::SetupError(std::string("AutoplayPlayer: the scene has no ") + what);
    return found;
}

// Local z of the placeable strip where each kind goes: walls in front, fighters behind them.
float DepthOf(Core::UnitType kind) {
    switch (kind) {
        case Core::UnitType::Barricade:
            return 16.0f;
        case Core::UnitType::Melee:
            return 12.5f;
        case Core::UnitType::Ranged:
            break;
    }
    return 7.5f;
}

}  // namespace

// The shopper's callback captures this, so the player must stay at the address where it was built;
// a copied or moved one would tap through the old object.
AutoplayPlayer::AutoplayPlayer(Engine::Scene& scene, std::uint64_t seed)
    : _dispatcher(Require<Core::LevelDispatcher>(scene, "LevelDispatcher")),
      _energy(Require<Core::PlayerEnergy>(scene, "PlayerEnergy")),
      _bar(Require<Core::UnitGroupSelectView>(scene, "UnitGroupSelectView")),
      _menus(Require<Visual::BattleMenus>(scene, "BattleMenus")),
      _resultWindows(scene.FindObjectsOfType<Visual::ResultWindow>(true)),
      _shopper(scene, [this](Engine::Object* control) { return TapControl(control); }),
      _guide(scene, seed),
      _random(seed),
      _gift(scene.FindObjectOfType<Visual::ExtraCrystalsPopup>(true)) {
    if (_resultWindows.empty())
        throw Engine::SetupError("AutoplayPlayer: the scene has no result window");
}

void AutoplayPlayer::Tap(glm::vec2 screen) {
    Engine::Input::InjectTouchBegan(FINGER, screen);
    _fingerDown = true;
}

// True means a press was injected, not that the control reacted. A control that is disabled or has
// no UiRect is refused.
bool AutoplayPlayer::TapControl(Engine::Object* control) {
    auto* component = dynamic_cast<Engine::Component*>(control);
    if (!component || !component->IsActiveAndEnabled()) return false;
    auto* rect = component->GetComponent<Engine::UiRect>();
    if (!rect) return false;
    glm::vec3 centre = rect->WorldPosition();
    Tap({centre.x, centre.y});
    return true;
}

// Ends the touch where it currently is, so the lift does not look like a drag. Callers return when
// this is true, because the lift uses up the frame.
bool AutoplayPlayer::Lift() {
    if (!_fingerDown) return false;
    Engine::Input::InjectTouchEnded(FINGER, Engine::Input::TouchCount() > 0
                                                ? Engine::Input::GetTouch(0).position
                                                : glm::vec2(0.0f));
    _fingerDown = _holding = false;
    return true;
}

void AutoplayPlayer::BeforeFrame() {
    // A tap lasts one frame: lift the finger first.
    if (!_holding && Lift()) return;
    // From here on the finger is either up or in a guided hold.
    double now = Engine::Time::TimeSinceStart();
    // The daily gift greets a new day's first start: take it, then play.
    if (Visual::ExtraCrystalsPopup* gift = _gift.Get();
        gift && gift->IsOffered() && gift->Tween && gift->Tween->IsShown()) {
        // A hold left over from the guide is released first, and the claim is tapped on a later
        // frame.
        if (Lift()) return;
        if (gift->ClaimButton && gift->ClaimButton->IsInteractable())
            TapControl(gift->ClaimButton.Get());
        return;
    }
    for (Visual::ResultWindow* window : _resultWindows) {
        if (!window->IsOpen()) continue;
        if (Lift()) return;
        // Remembers when a window was first seen open: seen at 10.0, it is claimed from 11.0 on.
        // The tap is repeated while the window stays open, in case one has no effect.
        if (_resultSeen < 0.0) _resultSeen = now;
        // The plain claim pays and leaves the window; the wheel's claim never pays here.
        if (now - _resultSeen >= RESULT_PAUSE) TapControl(window->ClaimButton.Get());
        return;
    }
    // No window is open, so the next one gets its full pause again.
    _resultSeen = -1.0;
    bool inMenu = _menus->IsMainMenuShown();
    glm::vec2 guided;
    AutoplayGuide::Decision decision = _guide.Decide(inMenu, guided);
    if (decision == AutoplayGuide::Decision::Hold) {
        // Only the first Hold presses; the guide's newly drawn points are ignored while the finger
        // is down.
        if (!_fingerDown) {
            Tap(guided);
            _holding = true;
        }
        return;
    }
    if (Lift()) return;  // the guide no longer asks to hold
    switch (decision) {
        case AutoplayGuide::Decision::Hold:
            return;
        case AutoplayGuide::Decision::Tap:
            // Spaces guided taps THINK_INTERVAL apart, so after one at 5.0 the next comes at 5.25
            // or later and the game has time to respond.
            if (now >= _nextGuideTap) {
                _nextGuideTap = now + THINK_INTERVAL;
                Tap(guided);
            }
            return;
        case AutoplayGuide::Decision::Wait:
            return;
        case AutoplayGuide::Decision::None:
            break;
    }
    if (inMenu) {
        // The menu lies between levels, so the unit plan and the count of opening walls start over
        // here.
        _wanted.reset();
        _placedBarricades = 0;
        _readyToStart = false;
        // The shopper goes first, and the level is started only on a frame it leaves unused.
        if (_shopper.Step(now)) return;
        _readyToStart = true;
        if (HoldAtMenu) return;
        _shopper.Reset();
        TapControl(_menus->StartButton.Get());
        return;
    }
    _readyToStart = false;
    if (!_dispatcher->IsLevelFinished && now >= _nextThink) PlayBattle();
}

// After two barricades the split is 12 percent barricade, 43 percent melee and 45 percent ranged:
// a roll of 0.3 gives melee, 0.8 gives ranged.
Core::UnitType AutoplayPlayer::ChooseKind() {
    // A couple of walls first, then mostly fighters with a wall now and then.
    if (_placedBarricades < 2) return Core::UnitType::Barricade;
    double r = _random.NextDouble();
    if (r < 0.12) return Core::UnitType::Barricade;
    return r < 0.55 ? Core::UnitType::Melee : Core::UnitType::Ranged;
}

// Picks a point relative to the level's origin, x within 5 of the centre and z within 1 of the
// kind's depth, so melee units land between 11.5 and 13.5.
glm::vec3 AutoplayPlayer::ChoosePoint(Core::UnitType kind) {
    Core::LevelLocation* location = _dispatcher->CurrentLevel();
    glm::vec3 origin = location ? location->transform().Position() : glm::vec3(0.0f);
    float x = static_cast<float>(_random.NextDouble() * 10.0 - 5.0);
    float z = DepthOf(kind) + static_cast<float>(_random.NextDouble() * 2.0 - 1.0);
    return origin + glm::vec3(x, 0.0f, z);
}

// True only when the kind is already selected. Otherwise it taps the button, and the result shows
// on a later turn.
bool AutoplayPlayer::Select(Core::UnitType kind) {
    // The enum value doubles as the index into Views, so the bar's buttons must follow the order
    // of UnitType.
    auto index = static_cast<std::size_t>(kind);
    if (index >= _bar->Views.size() || !_bar->Views[index]) return false;
    Core::UnitSelectButtonView* view = _bar->Views[index].Get();
    if (_bar->SelectedView() == view) return true;
    TapControl(view);
    return false;
}

void AutoplayPlayer::PlayBattle() {
    // Set before the early returns below, so a turn that achieves nothing also waits
    // THINK_INTERVAL.
    _nextThink = Engine::Time::TimeSinceStart() + THINK_INTERVAL;
    // The choice survives until it is placed. Rolling again each turn would favour cheap units,
    // since an expensive one would rarely be saved for.
    if (!_wanted) _wanted = ChooseKind();
    if (!Select(*_wanted)) return;  // the tap on its button takes this turn
    Core::UnitConfig* config = _bar->SelectedUnit();
    if (!config || _energy->Amount() < config->EnergyCost()) return;  // save up
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    glm::vec3 screen = camera->WorldToScreenPoint(ChoosePoint(*_wanted));
    Tap({screen.x, screen.y});
    if (*_wanted == Core::UnitType::Barricade) ++_placedBarricades;
    // Cleared only after the ground was tapped, so the next turn chooses anew.
    _wanted.reset();
}

}  // namespace Korvane::Autoplay
