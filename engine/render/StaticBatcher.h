#pragma once
// Merges the still geometry of a subtree (a location's ground and props) into one mesh, so that
// the whole subtree costs one draw call and no per-frame work.

#include <cstddef>

namespace Engine {

class GameObject;

struct StaticBatchResult {
    /// Renderers folded into the merged mesh (and disabled).
    std::size_t mergedRenderers = 0;
    std::size_t vertices = 0;
    /// The new child holding the merged mesh; null when nothing was merged.
    GameObject* batchObject = nullptr;
};

class StaticBatcher {
public:
    /// Folds every enabled, opaque, lit MeshRenderer of `root`'s active subtree that is on
    /// `root`'s layer into one mesh, in `root`'s own space, with the materials' colours baked into
    /// the vertices. The mesh goes on a new child "StaticBatch" of `root`; the folded renderers are
    /// disabled. Renderers left out (other layers, transparent, unlit) keep drawing as before.
    /// Works on templates too: copies then share the merged mesh. Moving, hiding or recolouring
    /// the merged objects later no longer changes what is drawn: merge only what stays put.
    static StaticBatchResult Combine(GameObject& root);
};

}  // namespace Engine
