#pragma once
// The runtime's colliders: ray queries and, each frame, trigger enters and collision begins.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/BroadPhaseGrid.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Runtime.h"

namespace Engine {

class BoxCollider;

class PhysicsWorld : public RuntimeService {
public:
    explicit PhysicsWorld(Runtime& runtime);

    static PhysicsWorld& Current();

    /// The nearest enabled collider the ray enters within `maxDistance`, on a layer of
    /// `layerMask`; triggers count unless `hitTriggers` is false.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                      bool hitTriggers) const;

    /// The collision step: finds pairs that began to touch since the last step and reports
    /// them, in the order the colliders were enabled. Only pairs that someone may hear are
    /// followed (a side with a handler for the report the pair would get).
    void Step();

    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);
    std::size_t ColliderCount() const { return _colliders.size(); }

private:
    struct Pair {
        std::uint64_t a, b;  // collider keys, a < b
        bool operator<(const Pair& o) const { return a < o.a || (a == o.a && b < o.b); }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Began {
        std::uint64_t orderA, orderB;
        BoxCollider *a, *b;
    };
    static std::uint64_t Key(const BoxCollider& c);
    static bool MayHear(const BoxCollider& c);
    static bool Heard(const BoxCollider& a, const BoxCollider& b);
    /// Puts the pairs of collider `slot` that touched at the last step into `_touching`.
    void Recall(std::size_t slot);
    void UpdateBox(BoxCollider& c, bool tookPart);
    void Report(BoxCollider& a, BoxCollider& b);

    std::vector<BoxCollider*> _colliders;
    std::vector<std::uint64_t> _enableOrder;  // per slot: when it was enabled
    std::uint64_t _nextOrder = 0;
    std::uint64_t _step = 0;  // collision steps run
    BroadPhaseGrid _grid;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _candidates;
    std::vector<std::uint32_t> _found;
    std::vector<Pair> _touching;  // sorted; the heard pairs as of the last step
    // Scratch of the step: each collider's key, the pairs touching now, those that began.
    std::vector<std::uint64_t> _keys;
    std::vector<Pair> _touchingNow;
    std::vector<Began> _began;
};

}  // namespace Engine
