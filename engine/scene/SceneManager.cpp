/*
 * Runs the life of scenes and their components, from building to destruction. A load lets the
 * builder fill the scene with hooks held back by _loading, then runs Awake and OnEnable over the
 * result; RunPendingStarts and RunUpdates handle Start and Update. Destroy only queues handles,
 * and FlushDestroyed carries them out before it performs a waiting scene load. Flags on each
 * component keep a hook from running twice, while _live and _updating hold raw pointers that must
 * be cleared before a component is freed.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Runtime.h"
#include "engine/time/RoutineScheduler.h"

namespace Engine {
namespace {

// Hooks run through here so an exception in one component is logged and the frame goes on.
template <typename F>
void Guarded(F&& hook) {
    RunReportingErrors(std::forward<F>(hook));
}

// Lists parents before their children, siblings in order. The list is a snapshot: objects added
// later are not in it.
void CollectTree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.Children())
        CollectTree(*child, out);
}

}  // namespace

// Friend access to the protected hooks lives in this one class.
class LifecycleCalls {
public:
    static void Awake(Component& c) { c.Awake(); }
    static void OnEnable(Component& c) { c.OnEnable(); }
    static void Start(Component& c) { c.Start(); }
    static void Update(Component& c) { c.Update(); }
    static void OnDisable(Component& c) { c.OnDisable(); }
    static void OnDestroy(Component& c) { c.OnDestroy(); }
};

SceneManager::~SceneManager() {
    // Goes through DestroyTree so that OnDisable and OnDestroy still run. That path uses
    // Runtime::Current(), which must therefore still work at this point.
    UnloadActive();
}

SceneManager& SceneManager::Current() {
    return Runtime::Current().Scenes();
}

int SceneManager::RegisterScene(std::string name, Builder builder) {
    _builds.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(_builds.size()) - 1;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount())
        throw std::out_of_range("SceneManager::LoadScene: no scene with build index " +
                                std::to_string(buildIndex));
    // Inside a frame only the index is noted, as the running hooks still belong to the old scene.
    // FlushDestroyed does the load, and a second request in the same frame replaces the first.
    if (_inFrame)
        _pendingLoad = buildIndex;
    else
        LoadNow(buildIndex);
}

void SceneManager::LoadScene(std::string_view name) {
    for (int i = 0; i < SceneCount(); ++i)
        if (_builds[i].name == name) return LoadScene(i);
    throw std::out_of_range("SceneManager::LoadScene: no scene named " + std::string(name));
}

void SceneManager::LoadSceneAdditive(std::string_view name) {
    int index = -1;
    for (int i = 0; i < SceneCount(); ++i)
        if (_builds[i].name == name) index = i;
    if (index < 0)
        throw std::out_of_range("SceneManager::LoadSceneAdditive: no scene named " +
                                std::string(name));
    if (!_active) return LoadNow(index);
    // New roots are appended, so this count marks where they begin: with 3 roots before and 2
    // added, only indices 3 and 4 get their hooks run below.
    const std::size_t before = _active->_roots.size();
    _loading = true;
    try {
        _builds[index].builder(*_active);
    } catch (...) {
        // Must be cleared on failure too; left set, it would keep OnAttached and OnActivated from
        // running hooks for anything made afterwards.
        _loading = false;
        throw;
    }
    _loading = false;
    std::vector<GameObject*> objects;
    for (std::size_t i = before; i < _active->_roots.size(); ++i)
        CollectTree(*_active->_roots[i], objects);
    RunHooksOf(objects);
}

void SceneManager::RunHooksOf(const std::vector<GameObject*>& objects) {
    // Held as Refs because an Awake or OnEnable may destroy a component further down the list; its
    // Ref then reads as null and it is skipped.
    std::vector<Ref<Component>> components;
    for (GameObject* object : objects)
        if (object->ActiveInHierarchy())
            for (const auto& c : object->Components())
                components.emplace_back(c.get());
    // Activity is checked again before each hook, since an earlier one may have switched the
    // object off. All Awakes finish before the first OnEnable of this pass, so OnEnable can rely
    // on what other components set up.
    for (auto& ref : components)
        if (Component* c = ref.Get(); c && c->Owner().ActiveInHierarchy()) Awake(*c);
    for (auto& ref : components)
        if (Component* c = ref.Get(); c && c->_enabled && c->Owner().ActiveInHierarchy())
            Enable(*c);
}

void SceneManager::LoadNow(int buildIndex) {
    // Cleared first, so a load requested by a hook further down is kept for the next flush instead
    // of being wiped.
    _pendingLoad.reset();
    UnloadActive();
    _active = std::make_unique<Scene>(_builds[buildIndex].name, buildIndex);
    _loading = true;
    try {
        _builds[buildIndex].builder(*_active);
    } catch (...) {
        _loading = false;
        throw;
    }
    _loading = false;

    // Every Awake, then every OnEnable, in hierarchy order; Starts follow in the next frame.
    std::vector<GameObject*> objects;
    for (const auto& root : _active->RootObjects())
        CollectTree(*root, objects);
    RunHooksOf(objects);
}

void SceneManager::UnloadActive() {
    if (!_active) return;
    // DestroyTree removes the root from this list, which is what ends the loop. Reading back()
    // afresh each time also covers roots that an OnDestroy adds.
    while (!_active->_roots.empty())
        DestroyTree(*_active->_roots.back());
    while (!_active->_templates.empty())
        DestroyTree(*_active->_templates.back());
    _active.reset();
    // What is still queued is dropped with the scene, so no delay carries over into the next one.
    _destroyQueue.clear();
    _delayedDestroy.clear();
    CompactLive();
}

GameObject& SceneManager::Instantiate(const GameObject& original, GameObject* parent) {
    return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject& SceneManager::Instantiate(const GameObject& original, const glm::vec3& position,
                                      const glm::quat& rotation, GameObject* parent) {
    return InstantiateAt(original, parent, &position, &rotation);
}

// Copies in four stages: clone the tree, remap references, place the root, then activate it.
// Components are pushed straight into _components, so no hook sees a half-built copy.
GameObject& SceneManager::InstantiateAt(const GameObject& original, GameObject* parent,
                                        const glm::vec3* position, const glm::quat* rotation) {
    if (!_active) throw std::logic_error("Instantiate: no active scene");
    ReferenceMap map;
    std::vector<Component*> copies;

    // Copies the tree detached and inactive; hooks run once it is placed.
    auto copyTree = [&](auto&& self, const GameObject& from) -> std::unique_ptr<GameObject> {
        // Built as a non-template even when the source is one; this is how a template yields an
        // object that can become active.
        auto to = std::make_unique<GameObject>(from.Name(), _active.get(), false);
        map.Add(&from, to.get());
        to->_activeSelf = from._activeSelf;
        to->_layer = from._layer;
        to->_transform._localPosition = from._transform._localPosition;
        to->_transform._localRotation = from._transform._localRotation;
        to->_transform._localScale = from._transform._localScale;
        for (const auto& c : from._components) {
            // _clone is set only for copy-constructible component types, so others are left out of
            // the copy without an error.
            if (!c->_clone || c->_destroyed) continue;
            std::unique_ptr<Component> copy = c->_clone(*c);
            copy->_owner = to.get();
            // Records original and copy, so that the remapping below can look one up from the
            // other.
            map.Add(c.get(), copy.get());
            copies.push_back(copy.get());
            to->_components.push_back(std::move(copy));
        }
        for (const auto& child : from._children) {
            auto childCopy = self(self, *child);
            childCopy->_parent = to.get();
            to->_children.push_back(std::move(childCopy));
        }
        return to;
    };
    std::unique_ptr<GameObject> root = copyTree(copyTree, original);
    // Waits until the whole tree is copied, because a component may refer to an object or
    // component that is cloned after it.
    for (Component* c : copies)
        Guarded([&] { c->RemapReferences(map); });

    root->SetName(original.Name() + "(Clone)");
    GameObject& ref = *root;
    root->_parent = parent;
    (parent ? parent->_children : _active->_roots).push_back(std::move(root));
    // Placed before its hooks run, so Awake sees where it stands.
    if (position) ref.GetTransform().SetPosition(*position);
    if (rotation) ref.GetTransform().SetRotation(*rotation);
    // Under an inactive parent the copy stays inactive; as a root it depends only on the
    // _activeSelf copied from the original.
    ref.RefreshActive(parent ? parent->ActiveInHierarchy() : true);
    return ref;
}

void SceneManager::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0.0f) {
        // Keeps a handle, not a pointer, so an object that dies before its delay is over resolves
        // to null. _destroyRequested stays false until the delay has run out.
        _delayedDestroy.push_back({object->Handle(), delaySeconds});
        return;
    }
    // Repeated calls before the flush queue the object once.
    if (object->_destroyRequested) return;
    object->_destroyRequested = true;
    _destroyQueue.push_back(object->Handle());
}

void SceneManager::DestroyImmediate(Object* object) {
    if (object) DestroyNow(object);
}

// Ends the frame's object changes: counts down delays, destroys what is queued, closes holes, then
// loads a waiting scene. Delays follow the delta passed in, so a delta of 0 holds them still. With
// a delay of 0.05 and frames of 0.02, 0.01 is left after two flushes and the third makes it due.
void SceneManager::FlushDestroyed(float gameDeltaTime) {
    for (auto& delayed : _delayedDestroy)
        delayed.remaining -= gameDeltaTime;
    std::vector<Delayed> due;
    std::erase_if(_delayedDestroy, [&](const Delayed& d) {
        if (d.remaining > 0.0f) return false;
        due.push_back(d);
        return true;
    });
    for (const Delayed& d : due)
        Destroy(Object::Resolve(d.handle));

    // OnDestroy may destroy more: flush until nothing is queued.
    while (!_destroyQueue.empty()) {
        std::vector<ObjectHandle> batch;
        // Hooks run by DestroyNow may queue more, so the batch is taken out first; new entries
        // land in the emptied queue and form the next round.
        batch.swap(_destroyQueue);
        // Resolved one by one, because destroying a parent also frees children that may stand
        // later in the same batch.
        for (ObjectHandle handle : batch)
            if (Object* object = Object::Resolve(handle)) DestroyNow(object);
    }
    CompactLive();

    // Comes last, so the old scene's queued destructions are finished before it is unloaded.
    if (_pendingLoad) LoadNow(*_pendingLoad);
}

void SceneManager::DestroyNow(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyTree(*gameObject);
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (!component || component->_destroyed) return;
    Disable(*component);
    Runtime::Current().Routines().StopAll(*component);
    // Set before OnDestroy, so GetComponent no longer finds this component from inside its own
    // hook and a nested destroy of it returns early.
    component->_destroyed = true;
    if (component->_awoken) Guarded([&] { LifecycleCalls::OnDestroy(*component); });
    // _pendingStart and the live lists hold plain pointers, so both must let go before the erase
    // below frees the memory.
    std::erase(_pendingStart, component);
    ForgetLive(*component);
    // The erase frees the component: its owner is read before.
    GameObject& owner = *component->_owner;
    std::erase_if(owner._components, [&](const auto& c) { return c.get() == component; });
    // Tells holders of anything worked out from the component list to look again.
    ++owner._componentsVersion;
}

// Works in two passes over the tree: every component is disabled and its routines stopped before
// the first OnDestroy. An OnDestroy hook can thus still reach other objects of the tree, as the
// memory goes only at the end.
void SceneManager::DestroyTree(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectTree(root, objects);
    RoutineScheduler& routines = Runtime::Current().Routines();
    for (GameObject* object : objects) {
        for (const auto& c : object->_components) {
            if (c->_destroyed) continue;
            Disable(*c);
            routines.StopAll(*c);
        }
    }
    for (GameObject* object : objects) {
        object->_destroyRequested = true;
        for (const auto& c : object->_components) {
            if (c->_destroyed) continue;
            c->_destroyed = true;
            // A component that never awoke, such as one on a template, gets no OnDestroy.
            if (c->_awoken) Guarded([&] { LifecycleCalls::OnDestroy(*c); });
            ForgetLive(*c);
        }
    }
    // Forget the components before the memory goes.
    std::erase_if(_pendingStart, [&](Component* c) { return c->_destroyed; });

    // The owning list depends on the root's place: a parent's children first, else the scene's
    // templates or roots. The erase frees the whole tree, since each object owns its children.
    auto& owner = root._parent ? root._parent->_children
                               : (root._isTemplate ? root._scene->_templates : root._scene->_roots);
    std::erase_if(owner, [&](const auto& p) { return p.get() == &root; });
}

void SceneManager::OnAttached(Component& component) {
    // During a load the component is left to RunHooksOf, which comes once the builder is done. On
    // an inactive object it waits for OnActivated.
    if (_loading || !component.Owner().ActiveInHierarchy()) return;
    Awake(component);
    // Asked again because Awake may have disabled the component or deactivated its object.
    if (component._enabled && component.Owner().ActiveInHierarchy()) Enable(component);
}

void SceneManager::OnActivated(GameObject& object) {
    if (_loading) return;
    // By index: Awake may add components.
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._destroyed || !object.ActiveInHierarchy()) continue;
        // A component added by an earlier Awake may have had its hooks already; Awake and Enable
        // then return at once because of their flags.
        Awake(c);
        if (c._enabled && object.ActiveInHierarchy()) Enable(c);
    }
}

void SceneManager::OnDeactivated(GameObject& object) {
    RoutineScheduler& routines = Runtime::Current().Routines();
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._destroyed) continue;
        Disable(c);
        // Routines end with the object's deactivation. Disabling just the component, in
        // OnComponentEnabledChanged, leaves them running.
        routines.StopAll(c);
    }
}

void SceneManager::OnComponentEnabledChanged(Component& component) {
    if (_loading || component._destroyed || !component.Owner().ActiveInHierarchy()) return;
    if (component._enabled) {
        Awake(component);
        Enable(component);
    } else {
        Disable(component);
    }
}

void SceneManager::Awake(Component& c) {
    if (c._awoken) return;
    // Set before the hook, so an Awake that toggles its own component or object does not run a
    // second time.
    c._awoken = true;
    c._liveIndex = _live.size();
    _live.push_back(&c);
    // Numbers only go up and are not handed out again, so they fix the update order for good, even
    // after a component leaves and returns.
    c._awakeOrder = _nextAwakeOrder++;
    Guarded([&] { LifecycleCalls::Awake(c); });
}

bool SceneManager::IsUpdating(const Component& c) const {
    // The index may be out of date once the component has left or the list has closed up, so it
    // counts only if the entry there still points back.
    return c._updateIndex < _updating.size() && _updating[c._updateIndex].component == &c;
}

// Puts a component into the update list, sorted by awake order. With orders 2, 5, 9 and a newcomer
// of order 7, the search gives place 2, the newcomer goes in there, and 9 moves to place 3 with
// its index corrected. Holes keep their order number, so the search works across them.
void SceneManager::JoinUpdates(Component& c) {
    if (!c._updates || IsUpdating(c)) return;
    // Back to its place in awake order: its own hole if the list has not closed up since.
    auto it =
        std::lower_bound(_updating.begin(), _updating.end(), c._awakeOrder,
                         [](const Updater& u, std::uint64_t order) { return u.order < order; });
    const auto at = static_cast<std::size_t>(it - _updating.begin());
    c._updateIndex = at;
    if (it != _updating.end() && it->order == c._awakeOrder) {
        it->component = &c;
        return;
    }
    _updating.insert(it, {&c, c._awakeOrder});
    for (std::size_t i = at + 1; i < _updating.size(); ++i)
        if (Component* moved = _updating[i].component) moved->_updateIndex = i;
    if (!_inUpdates) return;
    // The running loop keeps its place, and visits this one if it was awake before the loop began
    // and lies ahead, as it would have had it never left.
    if (at <= _loopAt) {
        // Inserting at or before the current entry pushes it one place on. With _loopAt 4 and
        // _loopEnd 6, an insert at 2 gives 5 and 7, so nothing is visited twice or missed.
        ++_loopAt;
        ++_loopEnd;
    } else if (c._awakeOrder < _loopOrderLimit) {
        ++_loopEnd;
    }
}

void SceneManager::LeaveUpdates(Component& c) {
    if (!IsUpdating(c)) return;
    // Leaves a hole instead of erasing, so the other indices and a running loop's position stay
    // right. CompactLive closes it later.
    _updating[c._updateIndex].component = nullptr;
    _updatingHasHoles = true;
}

void SceneManager::ForgetLive(Component& c) {
    if (!c._awoken) return;
    LeaveUpdates(c);
    // The entry is cleared only if it is this component's, so a second call does not count the
    // hole twice.
    if (c._liveIndex >= _live.size() || _live[c._liveIndex] != &c) return;
    _live[c._liveIndex] = nullptr;
    ++_liveHoles;
}

void SceneManager::CompactLive() {
    // Apart: components leave the update list nearly every frame (new ones without an Update),
    // the far longer list of awoken ones only when something is destroyed. That one is walked
    // only for focus changes, so it closes up once half of it is holes: a destroy then costs a
    // constant share of a pass rather than a pass over every component.
    if (_liveHoles > 0 && _liveHoles * 2 >= _live.size()) {
        // With 100 entries, 49 holes are left alone and the 50th triggers this pass. Every
        // survivor then needs its new index, or ForgetLive would miss it.
        std::erase(_live, nullptr);
        for (std::size_t i = 0; i < _live.size(); ++i)
            _live[i]->_liveIndex = i;
        _liveHoles = 0;
    }
    if (_updatingHasHoles) {
        std::erase_if(_updating, [](const Updater& u) { return !u.component; });
        for (std::size_t i = 0; i < _updating.size(); ++i)
            _updating[i].component->_updateIndex = i;
        _updatingHasHoles = false;
    }
}

std::size_t SceneManager::UpdatingCount() const {
    // Counts from _live, so components that are disabled just now are included. One that only has
    // the base Update counts until that has run once.
    return static_cast<std::size_t>(std::count_if(_live.begin(), _live.end(), [](Component* c) {
        return c && !c->_destroyed && c->_updates;
    }));
}

void SceneManager::Enable(Component& c) {
    if (c._enabledCalled || c._destroyed) return;
    // Pairs the hooks: OnDisable runs only after an OnEnable. Set before the hook, so a component
    // that disables itself in OnEnable still gets its OnDisable.
    c._enabledCalled = true;
    JoinUpdates(c);
    // Switching on, off and on again before the first Start queues the component twice;
    // RunPendingStarts drops the second entry by its _started flag.
    if (!c._started) _pendingStart.push_back(&c);
    Guarded([&] { LifecycleCalls::OnEnable(c); });
}

void SceneManager::Disable(Component& c) {
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    LeaveUpdates(c);
    Guarded([&] { LifecycleCalls::OnDisable(c); });
}

void SceneManager::RunPendingStarts() {
    // Starts may enable more components: run until none is waiting.
    while (!_pendingStart.empty()) {
        std::vector<Ref<Component>> batch(_pendingStart.begin(), _pendingStart.end());
        // Emptied before any Start runs, so components enabled by those Starts collect here for
        // the next round.
        _pendingStart.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            // A component that is off at this moment loses its place in the queue, but _started
            // stays false, so the next Enable queues it again.
            if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
            c->_started = true;
            Guarded([&] { LifecycleCalls::Start(*c); });
        }
    }
}

void SceneManager::RunUpdates() {
    // Components that arrive during the loop wait for their Start next frame.
    _inUpdates = true;
    // The end is fixed before the loop, so components that awake during it are not visited.
    // JoinUpdates moves it only for components older than _loopOrderLimit.
    _loopEnd = _updating.size();
    _loopOrderLimit = _nextAwakeOrder;
    for (_loopAt = 0; _loopAt < _loopEnd; ++_loopAt) {
        Component* c = _updating[_loopAt].component;
        // Components join the list in Enable, before their Start, so _started has to be checked
        // here.
        if (!c || !c->_started || !c->_enabled || c->_destroyed || !c->_owner->ActiveInHierarchy())
            continue;
        Guarded([&] { LifecycleCalls::Update(*c); });
        // The base Update ran: nothing to do per frame, ever. An Update that destroyed its own
        // component has already left the list.
        if (_updating[_loopAt].component == c && !c->_updates) LeaveUpdates(*c);
    }
    _inUpdates = false;
}

void SceneManager::BroadcastApplicationFocus(bool hasFocus) {
    // Copied into Refs first, because a hook may awake components, which grows _live, or destroy
    // some. Disabled components on active objects are told as well.
    std::vector<Ref<Component>> targets;
    for (Component* c : _live)
        if (c && !c->_destroyed && c->_owner->ActiveInHierarchy()) targets.emplace_back(c);
    for (auto& ref : targets)
        if (Component* c = ref.Get())
            Guarded([&] { ComponentHooks::ApplicationFocus(*c, hasFocus); });
}

// Uses the manager of the current Runtime; throws std::logic_error when it has no active scene.
GameObject& Instantiate(const GameObject& original, GameObject* parent) {
    return SceneManager::Current().Instantiate(original, parent);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent) {
    return SceneManager::Current().Instantiate(original, position, rotation, parent);
}

void Destroy(Object* object, float delaySeconds) {
    SceneManager::Current().Destroy(object, delaySeconds);
}

}  // namespace Engine
