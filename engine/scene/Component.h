#pragma once
// A piece of behaviour attached to a game object, notified by the frame loop through its hooks.

#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class BoxCollider;
class ReferenceMap;

class Component : public Object {
public:
    Component() = default;
    /// Copies fields only: the copy belongs to no object and has run no hook.
    Component(const Component& other);
    ~Component() override;

    GameObject& Owner() const { return *_owner; }
    GameObject& gameObject() const { return *_owner; }
    Transform& transform() const;

    /// Disabling stops Update and calls OnDisable; routines keep running.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    /// Starts a routine owned by this component; it runs at once to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    std::string ToString() const override;

protected:
    // Hooks, called by the scene framework (see docs/ARCHITECTURE.md for their order).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Every frame while active and enabled. A class that does not override it leaves the update
    /// list after its first call (do not call this base version from an override), so the many
    /// components with no per-frame work (renderers, colliders, lights) cost the loop nothing.
    virtual void Update();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    /// Contact reports from the physics. As with Update, the base versions mark a class that has
    /// none of its own, and the physics stops tracking contacts nobody hears (do not call them
    /// from an override).
    virtual void OnTriggerEnter(BoxCollider& other);
    virtual void OnCollisionEnter(BoxCollider& other);
    virtual void OnPointerClick() {}
    /// After Instantiate: point every Ref that named an object of the template at its copy.
    virtual void RemapReferences(const ReferenceMap& /*map*/) {}

private:
    friend class GameObject;
    friend class SceneManager;
    friend class ComponentHooks;
    friend class LifecycleCalls;

    GameObject* _owner = nullptr;
    std::function<std::unique_ptr<Component>(const Component&)> _clone;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not since
    bool _started = false;
    bool _destroyed = false;
    bool _updates = true;           // false once the base Update ran: the class has none of its own
    bool _hearsTriggers = true;     // the same for OnTriggerEnter
    bool _hearsCollisions = true;   // and OnCollisionEnter
    std::size_t _liveIndex = 0;     // place in the scene manager's list of awoken components
    std::size_t _updateIndex = 0;   // and in its update list
    std::uint64_t _awakeOrder = 0;  // when it was awoken, among all components
};

/// Old-to-new object pairs of one Instantiate.
class ReferenceMap {
public:
    /// The copy of `original`, or `original` itself when it lies outside the copied tree.
    Object* Map(Object* original) const;
    template <typename T>
    void Remap(Ref<T>& ref) const {
        if (T* target = ref.Get()) ref = static_cast<T*>(Map(target));
    }
    void Add(const Object* original, Object* copy);

private:
    std::vector<std::pair<const Object*, Object*>> _pairs;
};

/// Lets engine services call the protected hooks (collision, input).
class ComponentHooks {
public:
    static void TriggerEnter(Component& c, BoxCollider& other) { c.OnTriggerEnter(other); }
    static void CollisionEnter(Component& c, BoxCollider& other) { c.OnCollisionEnter(other); }
    /// False once the component has shown it has no handler for that kind of contact.
    static bool MayHear(const Component& c, bool trigger) {
        return !c._destroyed && (trigger ? c._hearsTriggers : c._hearsCollisions);
    }
    static void PointerClick(Component& c) { c.OnPointerClick(); }
    static void ApplicationFocus(Component& c, bool focus) { c.OnApplicationFocus(focus); }
};

}  // namespace Engine

// Component and GameObject use each other; the templates that need both live in GameObject.h.
#include "engine/scene/GameObject.h"
