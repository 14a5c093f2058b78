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

bool PhysicsWorld::MayHear(const BoxCollider& c) {
    for (const auto& component : c.Owner().Components())
        if (ComponentHooks::MayHear(*component, c.IsTrigger())) return true;
    return false;
}

bool PhysicsWorld::Heard(const BoxCollider& a, const BoxCollider& b) {
    // As Report delivers: to the trigger sides, or to both solid sides.
    if (a.IsTrigger() || b.IsTrigger())
        return (a.IsTrigger() && a._hears) || (b.IsTrigger() && b._hears);
    return a._hears || b._hears;
}

void PhysicsWorld::Recall(std::size_t slot) {
    // The boxes are still the last step's: test them as that step did.
    const BoxCollider& c = *_colliders[slot];
    for (std::size_t other = 0; other < _colliders.size(); ++other) {
        const BoxCollider& o = *_colliders[other];
        if (other == slot || o._boxStep != c._boxStep || &o.Owner() == &c.Owner()) continue;
        if (!glm::all(glm::lessThanEqual(c._min, o._max)) ||
            !glm::all(glm::lessThanEqual(o._min, c._max)))
            continue;
        if (!(slot < other ? c._box.Overlaps(o._box) : o._box.Overlaps(c._box))) continue;
        _touching.push_back({std::min(Key(c), Key(o)), std::max(Key(c), Key(o))});
    }
}

void PhysicsWorld::UpdateBox(BoxCollider& c, bool tookPart) {
    // Only a collider that took part in the last step with this very box can lean on that
    // step's result.
    if (tookPart && !c._shapeChanged && !c.transform().ChangedSince(c._boxClock)) {
        c._boxMoved = false;
        return;
    }
    const OrientedBox box = c.WorldBox();
    c._boxClock = Transform::ChangeClock();
    c._shapeChanged = false;
    c._boxMoved = !tookPart || !(box == c._box);
    if (!c._boxMoved) return;
    c._box = box;
    c._box.Bounds(c._min, c._max);
}

void PhysicsWorld::Step() {
    const std::uint64_t last = _step++;
    const auto tookPart = [last](const BoxCollider& c) { return last != 0 && c._boxStep == last; };

    // Who may hear what. A collider whose part changed (a component with a handler joined its
    // object, it became a trigger) first recalls the contacts that were going on unheard, so
    // that they do not count as new.
    bool recalled = false;
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        BoxCollider& c = *_colliders[i];
        const std::uint32_t version = c.Owner().ComponentsVersion();
        const bool known =
            c._hearsKnown && c._hearsVersion == version && c.IsTrigger() == c._wasTrigger;
        const bool hears = known ? c._hears : MayHear(c);
        c._hearsKnown = true;
        c._hearsVersion = version;
        if (tookPart(c) && ((hears && !c._hears) || c.IsTrigger() != c._wasTrigger)) {
            Recall(i);
            recalled = true;
        }
        c._hears = hears;
        c._wasTrigger = c.IsTrigger();
    }
    if (recalled) {
        std::sort(_touching.begin(), _touching.end());
        _touching.erase(std::unique(_touching.begin(), _touching.end()), _touching.end());
    }

    // Broad phase: the colliders that may hear go into the grid; the others only look for them.
    _grid.Clear();
    _keys.resize(_colliders.size());
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        BoxCollider& c = *_colliders[i];
        UpdateBox(c, tookPart(c));
        c._boxStep = _step;
        _keys[i] = Key(c);
        if (c._hears) _grid.Insert(static_cast<std::uint32_t>(i), c._min, c._max);
    }
    _grid.FindPairs(_candidates);
    if (!_grid.Empty())
        for (std::size_t i = 0; i < _colliders.size(); ++i) {
            const BoxCollider& c = *_colliders[i];
            if (c._hears) continue;
            _grid.FindOverlapping(c._min, c._max, _found);
            const auto self = static_cast<std::uint32_t>(i);
            for (std::uint32_t other : _found)
                _candidates.emplace_back(std::min(self, other), std::max(self, other));
        }

    // Kept between steps so their memory is too.
    std::vector<Pair>& touching = _touchingNow;
    std::vector<Began>& began = _began;
    touching.clear();
    began.clear();
    for (auto [i, j] : _candidates) {
        BoxCollider* a = _colliders[i];
        BoxCollider* b = _colliders[j];
        if (&a->Owner() == &b->Owner() || !Heard(*a, *b)) continue;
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
