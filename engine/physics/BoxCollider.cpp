/*
 * Keeps the collider in the physics world's list while it is enabled, and works out its world box
 * from the current transform on every call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace Engine {

OrientedBox BoxCollider::WorldBox() const {
    return OrientedBox::FromTransform(transform().LocalToWorldMatrix(), _center, _size);
}

void BoxCollider::OnEnable() {
    PhysicsWorld::Current().Register(*this);
}

void BoxCollider::OnDisable() {
    if (PhysicsWorld* world = Runtime::Current().FindService<PhysicsWorld>())
        world->Unregister(*this);
}

}  // namespace Engine
