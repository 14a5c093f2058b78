/*
 * Supplies the default behaviour of components: enabling, routines, and base hooks that show, by
 * running at all, that a class did not override them. Routines and enable changes go through the
 * current Runtime, and ReferenceMap translates pointers from originals to their copies.
 */
#include "engine/scene/Component.h"

#include <typeinfo>

#include "engine/platform/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/time/RoutineScheduler.h"

namespace Engine {

// The owner, life-cycle flags and list indices keep their defaults, so the copy can be attached
// afresh.
Component::Component(const Component& other)
    : Object(other), _clone(other._clone), _enabled(other._enabled) {}

Component::~Component() = default;

void Component::Update() {
    _updates = false;
}

void Component::OnTriggerEnter(BoxCollider& /*other*/) {
    _hearsTriggers = false;
    if (_owner) ++_owner->_componentsVersion;
}

void Component::OnCollisionEnter(BoxCollider& /*other*/) {
    _hearsCollisions = false;
    if (_owner) ++_owner->_componentsVersion;
}

Transform& Component::transform() const {
    return _owner->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The new value is stored first, so what the manager runs already sees it.
    if (_owner && Runtime::HasCurrent())
        Runtime::Current().Scenes().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _owner && _owner->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    return Runtime::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Runtime::Current().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (Runtime::HasCurrent()) Runtime::Current().Routines().StopAll(*this);
}

std::string Component::ToString() const {
    return (_owner ? _owner->Name() : std::string("(none)")) + " (" + typeid(*this).name() + ")";
}

// Searches in the order of adding; a null or unlisted pointer comes back unchanged.
Object* ReferenceMap::Map(Object* original) const {
    for (const auto& [from, to] : _pairs)
        if (from == original) return to;
    return original;
}

void ReferenceMap::Add(const Object* original, Object* copy) {
    _pairs.emplace_back(original, copy);
}

}  // namespace Engine
