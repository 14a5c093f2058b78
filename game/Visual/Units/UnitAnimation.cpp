#include "game/Visual/Units/UnitAnimation.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/Core/States/UnitStates.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Visual {

void UnitAnimation::OnEnable() {
    Core::UnitBehaviour* unit = UnitBehaviour.Get();
    if (!unit || !AnimationControl)
        throw Engine::SetupError("[UnitAnimation] " + Owner().Name() +
                                 ": UnitBehaviour and AnimationControl must be set");
    _subscribed = unit;
    _damageToken = unit->OnTookDamage.Add([this] { OnTookDamage(); });
}

void UnitAnimation::OnDisable() {
    if (Core::UnitBehaviour* unit = _subscribed.Get()) unit->OnTookDamage.Remove(_damageToken);
    _subscribed.Reset();
}

void UnitAnimation::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(UnitBehaviour);
    map.Remap(AnimationControl);
}

void UnitAnimation::Update() {
    Core::UnitBehaviour* unit = UnitBehaviour.Get();
    Engine::Animator* animator = AnimationControl.Get();
    if (!unit || !animator) return;
    // A frozen unit stands like a statue, in the middle of its stride or swing.
    animator->SetSpeed(unit->Enabled() ? 1.0f : 0.0f);
    if (_controller != animator->Controller().get()) {
        _controller = animator->Controller().get();
        _moveIndex = animator->ParameterIndex(MOVE_STATE);
        _attackIndex = animator->ParameterIndex(ATTACK_STATE);
    }
    animator->SetBool(_moveIndex, unit->CurrentSpeed() > MOVING_SPEED);
    animator->SetBool(_attackIndex, unit->IsAttacking());
    Core::IUnitState* state = unit->CurrentState();
    if (state == _lastState) return;  // the final states are looked for once per change
    _lastState = state;
    // Which of the two closing poses is drawn only when one is needed.
    if (dynamic_cast<Core::VictoryState*>(state))
        TriggerLastState(VICTORY_STATE, Engine::Random::Range(1, 3));
    else if (dynamic_cast<Core::DefeatState*>(state))
        TriggerLastState(DEFEAT_STATE, Engine::Random::Range(1, 3));
}

void UnitAnimation::TriggerLastState(const char* format, int value) {
    Core::UnitBehaviour& unit = *UnitBehaviour;
    Engine::Animator& animator = *AnimationControl;
    animator.SetBool(MOVE_STATE, false);
    animator.SetBool(ATTACK_STATE, false);
    animator.ResetTrigger(HIT_STATE);
    animator.SetSpeed(1.0f);
    unit.SetTarget(unit.Position());
    animator.SetTrigger(Engine::Format(format, value));
    SetEnabled(false);
}

// A flinch reads only between blows: a fighter in the middle of its attack keeps swinging.
void UnitAnimation::OnTookDamage() {
    Core::UnitBehaviour* unit = UnitBehaviour.Get();
    Engine::Animator* animator = AnimationControl.Get();
    if (unit && animator && !unit->IsAttacking() && unit->IsAlive())
        animator->SetTrigger(HIT_STATE);
}

}  // namespace Korvane::Visual
