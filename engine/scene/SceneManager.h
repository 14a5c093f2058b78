#pragma once
// Loads scenes, drives component lifecycles and owns object destruction for one runtime.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace Engine {

class SceneManager {
public:
    /// Assembles a scene: creates its objects and templates and wires their references.
    using Builder = std::function<void(Scene&)>;

    SceneManager() = default;
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& Current();

    /// Adds a scene to the build list; returns its build index (0, 1, ...).
    int RegisterScene(std::string name, Builder builder);
    /// Replaces the active scene. Inside a frame it happens at the end of that frame.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    Scene* ActiveScene() const { return _active.get(); }
    /// Runs scene `name`'s assembly into the active scene, so its objects join the ones there
    /// (the active scene keeps its name and index), then their Awakes and OnEnables; their
    /// Starts follow in the next frame's start phase. Without an active scene it is LoadScene.
    void LoadSceneAdditive(std::string_view name);
    /// -1 while no scene is loaded.
    int ActiveSceneIndex() const { return _active ? _active->BuildIndex() : -1; }
    int SceneCount() const { return static_cast<int>(_builds.size()); }
    /// Destroys the active scene (every OnDisable and OnDestroy runs); none is active after.
    void Unload() { UnloadActive(); }

    /// Deep copy of `original` (a template or a live object) into the active scene, under
    /// `parent` when given. The copy is named "<name>(Clone)"; references inside the copied tree
    /// point at the copies.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);

    /// Destroys a game object (with its children) or a component at the end of the frame, or
    /// after `delaySeconds` of game time.
    void Destroy(Object* object, float delaySeconds = 0.0f);
    /// Destroys at once; for scene teardown and tests, not for use inside hooks.
    void DestroyImmediate(Object* object);

    // Frame phases, called by the runtime in this order.
    void RunPendingStarts();
    void RunUpdates();
    void FlushDestroyed(float gameDeltaTime);
    void BroadcastApplicationFocus(bool hasFocus);

    // Lifecycle notifications from GameObject and Component.
    void OnAttached(Component& component);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void OnComponentEnabledChanged(Component& component);

    /// Awoken components whose class has an Update of its own (plus, until their first enabled
    /// frame, those that have yet to show they have none): the loop visits the enabled ones.
    std::size_t UpdatingCount() const;

    /// True while a scene's assembly runs: hooks wait until it has finished.
    bool IsLoading() const { return _loading; }
    /// True between the start and the end of a frame.
    void SetInFrame(bool inFrame) { _inFrame = inFrame; }

private:
    struct Build {
        std::string name;
        Builder builder;
    };
    GameObject& InstantiateAt(const GameObject& original, GameObject* parent,
                              const glm::vec3* position, const glm::quat* rotation);
    void LoadNow(int buildIndex);
    /// Every Awake, then every OnEnable, of the active objects among `objects`, in order.
    void RunHooksOf(const std::vector<GameObject*>& objects);
    void UnloadActive();
    void DestroyNow(Object* object);
    void DestroyTree(GameObject& object);
    void AwakeTree(GameObject& object);
    void EnableTree(GameObject& object);
    void Awake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    /// Takes a destroyed component out of both lists in O(1); the lists close up later.
    void ForgetLive(Component& component);
    /// The update list holds enabled components only: one leaves it when it is disabled or its
    /// object deactivated, and comes back to its place in awake order when enabled again.
    bool IsUpdating(const Component& component) const;
    void JoinUpdates(Component& component);
    void LeaveUpdates(Component& component);
    void CompactLive();

    std::vector<Build> _builds;
    std::unique_ptr<Scene> _active;
    std::optional<int> _pendingLoad;
    std::vector<Component*> _live;  // awoken, in creation order; null where destroyed
    struct Updater {
        Component* component;  // null where one left
        std::uint64_t order;   // its awake order, kept in a hole too
    };
    std::vector<Updater> _updating;  // the enabled ones in that order, less those without an Update
    std::uint64_t _nextAwakeOrder = 0;
    // While RunUpdates runs: the entry it is at, the end of those it visits, and the first awake
    // order it does not visit (components awoken during the loop).
    bool _inUpdates = false;
    std::size_t _loopAt = 0, _loopEnd = 0;
    std::uint64_t _loopOrderLimit = 0;
    std::vector<Component*> _pendingStart;
    std::vector<ObjectHandle> _destroyQueue;
    struct Delayed {
        ObjectHandle handle;
        float remaining;
    };
    std::vector<Delayed> _delayedDestroy;
    std::size_t _liveHoles = 0;
    bool _updatingHasHoles = false;
    bool _loading = false;
    bool _inFrame = false;
    bool _flushing = false;
};

// The calls game code uses, as free functions on the current runtime.
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent = nullptr);
/// The component of `copy` at the place `component` has on its own object.
template <typename T>
T& MatchingComponent(const T& component, GameObject& copy) {
    const auto& originals = component.Owner().Components();
    for (std::size_t i = 0; i < originals.size(); ++i)
        if (originals[i].get() == &component) return static_cast<T&>(*copy.Components()[i]);
    throw std::logic_error("Instantiate: component not found on its own object");
}
/// Copies the object that carries `component` and returns the copy's matching component.
template <typename T>
T& Instantiate(const T& component, GameObject* parent = nullptr) {
    return MatchingComponent(component, Instantiate(component.Owner(), parent));
}
template <typename T>
T& Instantiate(const T& component, const glm::vec3& position, const glm::quat& rotation,
               GameObject* parent = nullptr) {
    return MatchingComponent(component, Instantiate(component.Owner(), position, rotation, parent));
}
void Destroy(Object* object, float delaySeconds = 0.0f);
inline void Destroy(Object& object, float delaySeconds = 0.0f) {
    Destroy(&object, delaySeconds);
}

}  // namespace Engine
