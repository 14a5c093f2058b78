/*
 * While enabled, it listens to the unit's OnAttacking and answers each event by creating a copy of
 * the effect template at this object's position, then handing that copy its target point. The
 * subscribed unit is remembered separately, so the handler is removed from the unit it was added
 * to even if Unit has been reassigned.
 */
#include "game/Visual/Units/UnitShootVFX.h"

#include "engine/anim/Animator.h"
#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Visual {

void UnitShootVFX::OnEnable() {
    Core::UnitBehaviour* unit = Unit.Get();
    if (!unit || !Effect)
        throw Engine::SetupError("[UnitShootVFX] " + Owner().Name() +
                                 ": Unit and Effect must be set");
    _subscribed = unit;
    _token = unit->OnAttacking.Add([this] { Shoot(); });
}

void UnitShootVFX::OnDisable() {
    if (Core::UnitBehaviour* unit = _subscribed.Get()) unit->OnAttacking.Remove(_token);
    _subscribed.Reset();
}

void UnitShootVFX::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Unit);
    map.Remap(Effect);
}

void UnitShootVFX::Shoot() {
    Core::UnitBehaviour* unit = Unit.Get();
    UnitAttackEffect* effect = Effect.Get();
    if (!unit || !effect) return;
    // An attack without a target shows nothing, since Init would have no point to receive.
    Core::UnitBehaviour* target = unit->TargetEnemy.Get();
    if (!target) return;
    Engine::Animator::PoseAbove(Owner());  // the shot starts where the weapon is drawn
    Engine::GameObject& copy = Engine::Instantiate(effect->Owner(), transform().Position(),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Init gets a point worked out at this moment, not the target itself.
    if (auto* made = copy.GetComponent<UnitAttackEffect>())
        made->Init(target->Position() + TargetOffset);
}

}  // namespace Korvane::Visual
