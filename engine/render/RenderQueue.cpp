/*
 * Walks a tree of scene objects depth first and turns what it finds into batches of instances, a
 * list of shadow blobs and one sun. World matrices are built on the way down, each object's from
 * its parent's, and every enabled component is sorted by kind to the code that records it. Collect
 * clears the queue before walking all roots, while CollectTree adds to what is already there. The
 * batch index maps a key to a position in the batch list, so the two must change together.
 */
#include "engine/render/RenderQueue.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/fx/ParticleEffect.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {
/// parent * local for two affine matrices (last rows 0 0 0 1): a quarter fewer products.
glm::mat4 AffineProduct(const glm::mat4& parent, const glm::mat4& local) {
    glm::mat4 out;
    // The w of each local column is taken as 0, or 1 for the last, so the parent's translation is
    // added once, to column 3 only. Parent and local translations of x = 5 and x = 1 thus give 6
    // when the parent has no rotation or scale.
    for (int c = 0; c < 4; ++c)
        out[c] = parent[0] * local[c].x + parent[1] * local[c].y + parent[2] * local[c].z;
    out[3] += parent[3];
    return out;
}
}  // namespace

RenderQueue::ComponentKind RenderQueue::KindOf(const Component& component) {
    // A dynamic type is classified once; the frame's walk then asks only for its typeid (the
    // commonest first: dynamic_cast is a walk of the class tree in some compilers).
    const std::type_info* type = &typeid(component);
    if (type == &typeid(MeshRenderer)) return ComponentKind::Mesh;
    // Compares addresses, so a second type_info object for the same type would merely be
    // classified again and get its own entry.
    for (const auto& [known, kind] : _kinds)
        if (known == type) return kind;
    ComponentKind kind = ComponentKind::Other;
    // The casts also accept derived classes, and Visit's static_casts rely on the kind chosen
    // here.
    if (dynamic_cast<const MeshRenderer*>(&component))
        kind = ComponentKind::Mesh;
    else if (dynamic_cast<const ParticleEffect*>(&component))
        kind = ComponentKind::Particles;
    else if (dynamic_cast<const BlobShadow*>(&component))
        kind = ComponentKind::Shadow;
    else if (dynamic_cast<const DirectionalLight*>(&component))
        kind = ComponentKind::Light;
    _kinds.emplace_back(type, kind);
    return kind;
}

void RenderQueue::Clear() {
    // A batch that stayed empty for a whole frame lets go of its mesh (and the index is made
    // again only then).
    if (std::erase_if(_batches, [](const MeshBatch& b) { return b.instances.empty(); }) > 0) {
        // Erasing moves later batches down: if the first of three goes, positions 1 and 2 become 0
        // and 1, and the old index would point at the wrong batches.
        _batchIndex.clear();
        for (std::size_t i = 0; i < _batches.size(); ++i) {
            const MeshBatch& batch = _batches[i];
            _batchIndex.emplace(Key{batch.mesh->Id(), batch.unlit, batch.transparent}, i);
        }
    }
    // Emptied batches stay listed and indexed until the next Clear, so two calls with nothing
    // collected between them drop every batch and its capacity.
    for (MeshBatch& batch : _batches)
        batch.instances.clear();
    _shadows.clear();
    _sun = SunLight{};
    _hasLight = false;
}

void RenderQueue::Collect(const Scene& scene, const RenderView& view) {
    Clear();
    for (const auto& root : scene.RootObjects())
        Visit(*root, glm::mat4(1.0f), view);
}

void RenderQueue::CollectTree(const GameObject& root, const RenderView& view) {
    glm::mat4 parent(1.0f);
    // Starting from the parent's world matrix puts the root where it stands in its own hierarchy.
    if (const GameObject* p = root.Parent()) parent = p->GetTransform().LocalToWorldMatrix();
    Visit(root, parent, view);
}

void RenderQueue::Visit(const GameObject& object, const glm::mat4& parentModel,
                        const RenderView& view) {
    // Returning here skips the whole subtree, whereas a layer hidden by the mask skips only this
    // object's components and its children are still visited.
    if (!object.ActiveInHierarchy()) return;
    const glm::mat4 model = AffineProduct(parentModel, object.GetTransform().LocalMatrix());
    if (view.SeesLayer(object.Layer())) {
        for (const auto& component : object.Components()) {
            const Component* c = component.get();
            if (!c->Enabled()) continue;
            switch (KindOf(*c)) {
                case ComponentKind::Mesh:
                    AddRenderer(static_cast<const MeshRenderer&>(*c), model);
                    break;
                case ComponentKind::Particles:
                    AddParticles(static_cast<const ParticleEffect&>(*c));
                    break;
                case ComponentKind::Shadow: {
                    const auto& shadow = static_cast<const BlobShadow&>(*c);
                    glm::vec3 center(model[3]);
                    center.y += shadow.GroundOffset();
                    // The length of the x column is the world scale along x, and it stands for the
                    // whole blob: scale (2, 1, 3) turns a radius of 0.5 into 1. The ground offset
                    // is not scaled.
                    float scale = glm::length(glm::vec3(model[0]));
                    if (shadow.Radius() > 0.0f && shadow.Opacity() > 0.0f)
                        _shadows.push_back({center, shadow.Radius() * scale, shadow.Opacity()});
                    break;
                }
                case ComponentKind::Light:
                    if (!_hasLight) {
                        const auto& light = static_cast<const DirectionalLight&>(*c);
                        _hasLight = true;
                        // With w = 0 the translation drops out, leaving the object's z axis in
                        // world space.
                        _sun.direction = glm::normalize(glm::vec3(model * glm::vec4(0, 0, 1, 0)));
                        _sun.color = light.Color() * light.Intensity();
                    }
                    break;
                case ComponentKind::Other:
                    break;
            }
        }
    }
    for (const auto& child : object.Children())
        Visit(*child, model, view);
}

void RenderQueue::AddRenderer(const MeshRenderer& renderer, const glm::mat4& model) {
    const std::shared_ptr<const Mesh>& mesh = renderer.GetMesh();
    if (!mesh) return;
    const std::shared_ptr<Material>& material = renderer.SharedMaterial();
    const glm::vec4 color = material ? material->Color() : glm::vec4(1.0f);
    // Leaving before the index is touched means a fully invisible renderer creates no batch.
    if (color.w <= 0.0f) return;
    const Key key{mesh->Id(), material && material->Unlit(), color.w < 1.0f};
    // The current size is the position the new batch will take, so the push must follow at once.
    auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
    if (added) _batches.push_back({mesh, key.unlit, key.transparent, {}});
    _batches[it->second].instances.push_back({model, color});
}

void RenderQueue::AddParticles(const ParticleEffect& effect) {
    if (effect.Particles().empty()) return;
    const ParticleSettings& s = effect.Settings();
    std::shared_ptr<const Mesh> mesh = MeshFactory::Shared(s.shape);
    // A fading effect is see-through as a whole, so its particles stay in one batch.
    const bool transparent = s.colorStart.w < 1.0f || s.colorEnd.w < 1.0f;
    Key key{mesh->Id(), s.unlit, transparent};
    auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
    if (added) _batches.push_back({mesh, key.unlit, key.transparent, {}});
    std::vector<InstanceData>& out = _batches[it->second].instances;
    // Particles live in world space: their matrices ignore the emitter's transform.
    for (const Particle& p : effect.Particles()) {
        const float size = effect.SizeOf(p);
        // This puts the size on the whole diagonal, w included; the next line replaces column 3
        // and so restores w to 1.
        glm::mat4 model(size);
        model[3] = glm::vec4(p.position, 1.0f);
        out.push_back({model, effect.ColorOf(p)});
    }
}

std::vector<const MeshBatch*> RenderQueue::Batches() const {
    std::vector<const MeshBatch*> out;
    Batches(out);
    return out;
}

void RenderQueue::Batches(std::vector<const MeshBatch*>& out) const {
    // The pointers refer to elements of the batch list, so collecting or clearing again can leave
    // them dangling.
    out.clear();
    for (int pass = 0; pass < 2; ++pass)
        for (const MeshBatch& batch : _batches)
            if (!batch.instances.empty() && batch.transparent == (pass == 1)) out.push_back(&batch);
}

std::size_t RenderQueue::InstanceCount() const {
    std::size_t n = 0;
    for (const MeshBatch& batch : _batches)
        n += batch.instances.size();
    return n;
}

}  // namespace Engine
