/*
 * Turns the unit's condition into animator triggers each frame and plays a closing pose when the
 * unit enters a victory or defeat state. OnEnable adds a damage handler that OnDisable removes,
 * and Update chooses among moving, idling and attacking. When the unit's state changes to a final
 * one, TriggerLastState clears what Update may have just set, fires the pose and disables this
 * component.
 */
#include "game/Visual/Units/TankAnimation.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "game/Core/States/UnitStates.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Visual/Units/UnitAnimation.h"

namespace Korvane::Visual {

void TankAnimation::Awake() {
    _random = Engine::SeededRandom(static_cast<std::uint64_t>(Engine::Random::Range(0, 1 << 30)));
}

void TankAnimation::OnEnable() {
    Core::UnitBehaviour* unit = UnitBehaviour.Get();
    if (!unit || !AnimationControl)
        throw Engine::SetupError("[TankAnimation] " + Owner().Name() +
                                 ": UnitBehaviour and AnimationControl must be set");
    // Remembered apart from UnitBehaviour, so that OnDisable removes the handler from the unit it
    // was added to.
    _subscribed = unit;
    _damageToken = unit->OnTookDamage.Add([this] {
        Core::UnitBehaviour* u = UnitBehaviour.Get();
        if (u && u->IsAlive() && !u->IsAttacking())
            if (Engine::Animator* a = AnimationControl.Get()) a->SetTrigger(HIT_STATE);
    });
}

void TankAnimation::OnDisable() {
    if (Core::UnitBehaviour* unit = _subscribed.Get()) unit->OnTookDamage.Remove(_damageToken);
    _subscribed.Reset();
}

void TankAnimation::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(UnitBehaviour);
    map.Remap(AnimationControl);
}

void TankAnimation::Update() {
    Core::UnitBehaviour* unit = UnitBehaviour.Get();
    Engine::Animator* animator = AnimationControl.Get();
    if (!unit || !animator) return;
    animator->SetSpeed(unit->Enabled() ? 1.0f : 0.0f);
    // Movement comes first, even for an attacking unit. The idle draw is made only for a standing,
    // non-attacking one; at 60 frames a second, a chance of 0.001 comes up about every 17 seconds.
    if (unit->CurrentSpeed() > UnitAnimation::MOVING_SPEED)
        animator->SetTrigger(MOVE_STATE);
    else if (!unit->IsAttacking() && _random.NextDouble() < IDLE_CHANCE)
        animator->SetTrigger(Engine::Format(IDLE_STATE, _random.Next(1, 3)));
    else if (unit->IsAttacking())
        animator->SetTrigger(ATTACK_STATE);
    Core::IUnitState* state = unit->CurrentState();
    if (state == _lastState) return;  // the final states are looked for once per change
    _lastState = state;
    if (dynamic_cast<Core::VictoryState*>(state))
        TriggerLastState(VICTORY_STATE);
    else if (dynamic_cast<Core::DefeatState*>(state))
        TriggerLastState(Engine::Format(DEFEAT_STATE, Engine::Random::Range(1, 3)));
}

// The resets must come before SetTrigger, because a defeat pose can use "Idle1", the same trigger
// as ATTACK_STATE.
void TankAnimation::TriggerLastState(const std::string& trigger) {
    Core::UnitBehaviour& unit = *UnitBehaviour;
    Engine::Animator& animator = *AnimationControl;
    // The closing pose must not wait behind a roll or a shot set this very frame.
    for (const char* stale : {MOVE_STATE, ATTACK_STATE, "Idle2", HIT_STATE})
        animator.ResetTrigger(stale);
    // Update sets speed 0 for a disabled unit, which would hold the closing pose still.
    animator.SetSpeed(1.0f);
    unit.SetTarget(unit.Position());
    animator.SetTrigger(trigger);
    SetEnabled(false);
}

}  // namespace Korvane::Visual
