#pragma once
// A node of a scene: a name, a transform, ordered children and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    GameObject(std::string name, Scene* scene, bool isTemplate);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Transform& transform() { return _transform; }

    Scene* GetScene() const { return _scene; }
    /// Templates (and their children) are never active: they exist to be instantiated.
    bool IsTemplate() const { return _isTemplate; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    /// Layer 0..31, for cameras' culling masks.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    // Hierarchy.
    GameObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    GameObject& Child(std::size_t index) const { return *_children.at(index); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    /// Moves this object under `parent` (null: a root of its scene), last among its children.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    /// Moves this object to place `index` among its siblings (past the end: last); interface
    /// drawing and taps follow this order.
    void SetSiblingIndex(std::size_t index);
    std::size_t SiblingIndex() const;
    /// Creates a child object, active, at the parent's origin.
    GameObject& CreateChild(std::string name);
    /// A direct child by name, or a path of names "a/b/c"; null when absent.
    GameObject* FindChild(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;

    // Components.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    /// Own object first, then depth-first in child order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    /// Moves on whenever a component joins or leaves this object, or one shows by its base hook
    /// that it has no contact handler: what was found out about them may have changed.
    std::uint32_t ComponentsVersion() const { return _componentsVersion; }

    std::string ToString() const override;

private:
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    friend class SceneManager;
    friend class Scene;
    friend class Transform;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    template <typename T>
    void Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform _transform{*this};
    Scene* _scene;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::uint32_t _componentsVersion = 0;
    int _layer = 0;
    bool _isTemplate;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    if constexpr (std::is_copy_constructible_v<T>) {
        component->_clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    Attach(std::move(component));
    return ref;
}

namespace Detail {
/// dynamic_cast<T*>; for a final component class, a comparison of dynamic types, which gives
/// the same answer (no class derives from it) and which clang, unlike GCC, does not make of the
/// cast itself: a walk of the class tree per component in the browser build.
template <typename T>
T* CastComponent(Component* c) {
#ifdef __clang__
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
#endif
        return dynamic_cast<T*>(c);
}
}  // namespace Detail

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = Detail::CastComponent<T>(c.get()); t && !c->_destroyed) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (auto* t = Detail::CastComponent<T>(c.get()); t && !c->_destroyed) out.push_back(t);
    return out;
}

template <typename T>
void GameObject::Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy && !_isTemplate) return;
    for (const auto& c : _components) {
        if (auto* t = Detail::CastComponent<T>(c.get()); t && !c->_destroyed) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : _children) {
        child->Collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

}  // namespace Engine
