/*
 * Owns a scene's roots and templates, creates both, and looks up active objects by name or path.
 */
#include "engine/scene/Scene.h"

namespace Engine {

Scene::~Scene() {
    while (!_roots.empty())
        _roots.pop_back();
    while (!_templates.empty())
        _templates.pop_back();
}

GameObject& Scene::CreateGameObject(std::string name, GameObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    auto object = std::make_unique<GameObject>(std::move(name), this, false);
    GameObject& ref = *object;
    _roots.push_back(std::move(object));
    // Activated only once it is in _roots, so the object already has its place in the scene. The
    // reference outlives growth of the vector, which moves only the owning pointers.
    ref.RefreshActive(true);
    return ref;
}

GameObject& Scene::CreateTemplate(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name), this, true);
    GameObject& ref = *object;
    _templates.push_back(std::move(object));
    return ref;
}

namespace {

GameObject* FindIn(const GameObject& object, std::string_view name) {
    // An inactive object ends the search of its whole branch, since nothing below it can be
    // active.
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return const_cast<GameObject*>(&object);
    for (const auto& child : object.Children())
        if (GameObject* found = FindIn(*child, name)) return found;
    return nullptr;
}

}  // namespace

GameObject* Scene::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        std::size_t slash = name.find('/');
        for (const auto& root : _roots) {
            // For "a/b/c" the root must be "a" and FindChild gets "b/c". A root that lacks the
            // path does not end the search: a later root of the same name is tried too.
            if (root->Name() != name.substr(0, slash) || !root->ActiveInHierarchy()) continue;
            GameObject* found = root->FindChild(name.substr(slash + 1));
            if (found && found->ActiveInHierarchy()) return found;
        }
        return nullptr;
    }
    for (const auto& root : _roots)
        if (GameObject* found = FindIn(*root, name)) return found;
    return nullptr;
}

}  // namespace Engine
