#pragma once
// One loaded scene: its root objects and the templates its assembly made.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace Engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }

    /// A new active object, a root or a child of `parent`.
    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    /// A never-active object tree to copy with Instantiate; lives as long as the scene.
    GameObject& CreateTemplate(std::string name);

    /// The first active object with this name (or path "a/b"), depth-first over the roots.
    GameObject* Find(std::string_view name) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<GameObject>>& RootObjects() const { return _roots; }
    const std::vector<std::unique_ptr<GameObject>>& Templates() const { return _templates; }

private:
    friend class GameObject;
    friend class SceneManager;

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<std::unique_ptr<GameObject>> _templates;
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& root : _roots)
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& root : _roots)
        for (T* t : root->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

}  // namespace Engine
