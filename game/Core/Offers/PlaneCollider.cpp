/*
 * Raises the shared static OnEntered event when an enemy unit's collider enters, ignoring other
 * teams and colliders without a UnitBehaviour.
 */
#include "game/Core/Offers/PlaneCollider.h"

#include "engine/physics/BoxCollider.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Core {

void PlaneCollider::OnTriggerEnter(Engine::BoxCollider& other) {
    auto* unit = other.GetComponent<UnitBehaviour>();
    if (unit && unit->Team() == Team::Enemy) OnEntered.Raise();
}

}  // namespace Korvane::Core
