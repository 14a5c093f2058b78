#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"

namespace Engine {

PhysicsWorld::PhysicsWorld(Runtime& runtime) {
    runtime.AddPhaseHandler(FramePhase::Collision, [this] { Step(); });
}

PhysicsWorld& PhysicsWorld::Current() {
    return Runtime::Current().Service<PhysicsWorld>();
}

std::uint64_t PhysicsWorld::Key(const BoxCollider& c) {
    const ObjectHandle h = c.Handle();
    return (static_cast<std::uint64_t>(h.generation) << 32) | h.index;
}

void PhysicsWorld::Register(BoxCollider& collider) {
    collider._slot = _colliders.size();
    _colliders.push_back(&collider);
    _enableOrder.push_back(_nextOrder++);
}

void PhysicsWorld::Unregister(BoxCollider& collider) {
    const std::size_t slot = collider._slot;
    if (slot >= _colliders.size() || _colliders[slot] != &collider) return;
    _colliders[slot] = _colliders.back();
    _enableOrder[slot] = _enableOrder.back();
    _colliders[slot]->_slot = slot;
    _colliders.pop_back();
    _enableOrder.pop_back();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) const {
    std::optional<RaycastHit> best;
    for (BoxCollider* c : _colliders) {
        if (!hitTriggers && c->IsTrigger()) continue;
        if (!(layerMask & (1u << (c->Owner().Layer() & 31)))) continue;
        const float reach = best ? best->distance : maxDistance;
        auto hit = c->WorldBox().Raycast(ray, reach);
        if (!hit || (best && hit->distance >= best->distance)) continue;
        best = RaycastHit{ray.GetPoint(hit->distance), hit->normal, hit->distance, c, &c->Owner()};
    }
    return best;
}

void PhysicsWorld::Step() {
    // Broad phase over this frame's boxes, then the exact test on candidates.
    _grid.Clear();
    _keys.resize(_colliders.size());
    ++_step;
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        BoxCollider& c = *_colliders[i];
        const OrientedBox box = c.WorldBox();
        // Only a collider that took part in the last step with this very box can lean on that
        // step's result.
        c._boxMoved = c._boxStep + 1 != _step || !(box == c._box);
        c._box = box;
        c._boxStep = _step;
        _keys[i] = Key(c);
        glm::vec3 min, max;
        c._box.Bounds(min, max);
        _grid.Insert(static_cast<std::uint32_t>(i), min, max);
    }
    _grid.FindPairs(_candidates);

    // Kept between steps so their memory is too.
    std::vector<Pair>& touching = _touchingNow;
    std::vector<Began>& began = _began;
    touching.clear();
    began.clear();
    for (auto [i, j] : _candidates) {
        BoxCollider* a = _colliders[i];
        BoxCollider* b = _colliders[j];
        if (&a->Owner() == &b->Owner()) continue;
        const Pair p{std::min(_keys[i], _keys[j]), std::max(_keys[i], _keys[j])};
        const bool touched = std::binary_search(_touching.begin(), _touching.end(), p);
        // Two boxes that have not moved since the last step touch now as they did then (the
        // same boxes made them candidates then too): the exact test is for pairs that moved.
        if (a->_boxMoved || b->_boxMoved ? !a->_box.Overlaps(b->_box) : !touched) continue;
        touching.push_back(p);
        // The earlier-enabled collider is the pair's first side.
        if (_enableOrder[j] < _enableOrder[i]) {
            std::swap(a, b);
            std::swap(i, j);
        }
        if (!touched) began.push_back({_enableOrder[i], _enableOrder[j], a, b});
    }
    std::sort(touching.begin(), touching.end());
    std::swap(_touching, touching);
    std::sort(began.begin(), began.end(), [](const Began& x, const Began& y) {
        return x.orderA < y.orderA || (x.orderA == y.orderA && x.orderB < y.orderB);
    });
    for (const Began& e : began)
        Report(*e.a, *e.b);
}

void PhysicsWorld::Report(BoxCollider& a, BoxCollider& b) {
    // A handler may switch a collider off (a finish line after its first enemy): such a
    // collider reports nothing more in this step.
    auto live = [](BoxCollider& c) { return c.IsActiveAndEnabled(); };
    auto deliver = [](BoxCollider& to, BoxCollider& other, bool trigger) {
        std::vector<Ref<Component>> targets;
        for (const auto& c : to.Owner().Components())
            targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (trigger)
                ComponentHooks::TriggerEnter(*c, other);
            else
                ComponentHooks::CollisionEnter(*c, other);
        }
    };
    if (!live(a) || !live(b)) return;
    if (a.IsTrigger() || b.IsTrigger()) {
        if (a.IsTrigger()) deliver(a, b, true);
        if (b.IsTrigger() && live(a) && live(b)) deliver(b, a, true);
        return;
    }
    deliver(a, b, false);
    if (live(a) && live(b)) deliver(b, a, false);
}

}  // namespace Engine
