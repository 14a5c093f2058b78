/*
 * Keeps the tree of game objects and the active state that flows down it. An object is owned by
 * one list at a time: its parent's children, or the scene's roots or templates; reparenting and
 * reordering move its unique_ptr between or within these lists. Creating a child, reparenting and
 * switching an object end in RefreshActive, which derives the state from the parent's and tells
 * the scene manager, if a runtime exists, of real changes.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Runtime.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

SceneManager* Manager() {
    return Runtime::HasCurrent() ? &Runtime::Current().Scenes() : nullptr;
}

}  // namespace

GameObject::GameObject(std::string name, Scene* scene, bool isTemplate)
    : Object(std::move(name)), _scene(scene), _isTemplate(isTemplate) {}

GameObject::~GameObject() {
    // Children first, so each is gone before the parent it points at.
    while (!_children.empty())
        _children.pop_back();
    while (!_components.empty())
        _components.pop_back();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive(_parent ? _parent->_activeInHierarchy : _scene != nullptr);
}

void GameObject::RefreshActive(bool parentActive) {
    bool active = parentActive && _activeSelf && !_isTemplate && _scene != nullptr;
    // The early return also spares the subtree, whose state depends on this object's result.
    if (active == _activeInHierarchy) return;
    _activeInHierarchy = active;
    SceneManager* manager = Manager();
    if (manager && active) manager->OnActivated(*this);
    if (manager && !active) manager->OnDeactivated(*this);
    // By index: a hook may add children, or move the child it runs on elsewhere (a part that
    // attaches itself to a bone), and the next sibling then takes its place.
    for (std::size_t i = 0; i < _children.size();) {
        GameObject* child = _children[i].get();
        // Passes the member, not the local `active`: a hook above may have switched this object
        // again.
        child->RefreshActive(_activeInHierarchy);
        if (i < _children.size() && _children[i].get() == child) ++i;
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::invalid_argument("GameObject::SetLayer: layer must be 0..31");
    _layer = layer;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = _parent; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

namespace {
template <typename List>
auto FindSibling(List& list, const GameObject* object) {
    return std::find_if(list.begin(), list.end(),
                        [object](const auto& p) { return p.get() == object; });
}
}  // namespace

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return _parent ? _parent->_children : (_isTemplate ? _scene->_templates : _scene->_roots);
}

// Gives the list's size when the object is not in it.
std::size_t GameObject::SiblingIndex() const {
    auto& list = Siblings();
    return static_cast<std::size_t>(FindSibling(list, this) - list.begin());
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& list = Siblings();
    auto it = FindSibling(list, this);
    if (it == list.end())
        throw std::logic_error("GameObject::SetSiblingIndex: object not found in its owner");
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // The index counts after removal: moving A to 2 in [A, B, C] gives [B, C, A], and larger
    // values put it last.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())),
                std::move(self));
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw std::invalid_argument("GameObject::SetParent: an object cannot be its own ancestor");
    if (parent && parent->_isTemplate != _isTemplate)
        throw std::invalid_argument("GameObject::SetParent: templates and live objects do not mix");

    // Read before the parent changes, since the world pose depends on the parent.
    glm::vec3 position = _transform.Position();
    glm::quat rotation = _transform.Rotation();
    glm::vec3 scale = _transform.LossyScale();

    // Take ownership from the current owner (parent or scene root list).
    auto& from = _parent ? _parent->_children : (_isTemplate ? _scene->_templates : _scene->_roots);
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end())
        throw std::logic_error("GameObject::SetParent: object not found in its owner");
    // Holding the pointer here keeps the object alive while its slot is erased.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    _parent = parent;
    _transform.Touch();  // the world matrix changes with the parent even when the locals stay
    auto& to = parent ? parent->_children : (_isTemplate ? _scene->_templates : _scene->_roots);
    to.push_back(std::move(self));

    if (worldPositionStays) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        glm::vec3 parentScale = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5. The floor of 1e-6
        // keeps a parent scale of zero from dividing by zero.
        _transform.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    // Without a parent `true` is passed, but RefreshActive still holds back templates and objects
    // without a scene.
    RefreshActive(parent ? parent->_activeInHierarchy : true);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name), _scene, _isTemplate);
    GameObject& ref = *child;
    child->_parent = this;
    _children.push_back(std::move(child));
    // Runs after the child is in the list, so activation hooks find it in its place.
    ref.RefreshActive(_activeInHierarchy);
    return ref;
}

// A path such as "arm/hand" is matched one segment at a time. When the first "arm" has no "hand",
// the search goes on to the next sibling called "arm", so equal names do not hide each other's
// children.
GameObject* GameObject::FindChild(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& child : _children) {
        if (child->Name() != head) continue;
        if (slash == std::string_view::npos) return child.get();
        if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // The owner and the list are set before the manager hears of it, so what it runs can already
    // reach the object and find the component.
    ref._owner = this;
    _components.push_back(std::move(component));
    ++_componentsVersion;
    if (SceneManager* manager = Manager()) manager->OnAttached(ref);
    return ref;
}

std::string GameObject::ToString() const {
    return Name() + " (GameObject)";
}

}  // namespace Engine
