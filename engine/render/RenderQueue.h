#pragma once
// The frame's drawing work, gathered from a scene: renderers and particles grouped by mesh into
// instanced batches, blob shadows and the sun.
//
// Grouping is by mesh and shading kind only, never by colour: every instance carries its own
// matrix and colour, so a hundred units built from the shared primitives cost as many draw calls
// as one. Collecting needs no GL and is what headless tests inspect.

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/RenderView.h"

namespace Engine {

class Component;
class GameObject;
class MeshRenderer;
class ParticleEffect;
class Scene;

struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    bool unlit = false;
    /// Alpha below 1: drawn blended after the opaque batches.
    bool transparent = false;
    std::vector<InstanceData> instances;
};

struct ShadowBlob {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float opacity = 0.5f;
};

struct SunLight {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));
    /// With the default ambient light, a face turned to the sun comes out just below white.
    glm::vec3 color{0.7f};
};

class RenderQueue {
public:
    /// Replaces the queue with what `scene` shows through `view`'s culling mask. Only active
    /// objects are visited; templates are never drawn.
    void Collect(const Scene& scene, const RenderView& view);
    /// Adds one tree (its root need not be in a scene); for tests and previews.
    void CollectTree(const GameObject& root, const RenderView& view);
    void Clear();

    /// Batches with at least one instance, opaque first, in order of first appearance.
    std::vector<const MeshBatch*> Batches() const;
    /// The same into `out` (cleared first), which keeps its capacity between frames.
    void Batches(std::vector<const MeshBatch*>& out) const;
    const std::vector<ShadowBlob>& Shadows() const { return _shadows; }
    /// The first active, enabled DirectionalLight met; a default sun when there is none.
    const SunLight& Sun() const { return _sun; }
    bool HasSceneLight() const { return _hasLight; }
    std::size_t InstanceCount() const;

private:
    struct Key {
        std::uint64_t meshId;
        bool unlit;
        bool transparent;
        bool operator==(const Key& o) const {
            return meshId == o.meshId && unlit == o.unlit && transparent == o.transparent;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()(k.meshId * 4 + (k.unlit ? 2 : 0) +
                                              (k.transparent ? 1 : 0));
        }
    };
    enum class ComponentKind { Mesh, Particles, Shadow, Light, Other };
    ComponentKind KindOf(const Component& component);
    void Visit(const GameObject& object, const glm::mat4& parentModel, const RenderView& view);
    void AddRenderer(const MeshRenderer& renderer, const glm::mat4& model);
    void AddParticles(const ParticleEffect& effect);

    // Batches are kept between frames so their instance arrays keep their capacity.
    std::vector<MeshBatch> _batches;
    std::unordered_map<Key, std::size_t, KeyHash> _batchIndex;
    std::vector<ShadowBlob> _shadows;
    SunLight _sun;
    bool _hasLight = false;
    // What each dynamic type of component met so far is to the queue (a few dozen types).
    std::vector<std::pair<const std::type_info*, ComponentKind>> _kinds;
};

}  // namespace Engine
