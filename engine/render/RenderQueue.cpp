/*
 * Walks object trees depth first, multiplying local matrices into world matrices, and sorts what
 * it finds into instanced batches, shadows and one sun. A hash index maps each mesh and shading
 * key to a position in the batch vector, so the two must change together. Collect clears the
 * previous contents first, while CollectTree adds to them, so a caller who wants a fresh queue
 * there calls Clear beforehand.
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
glm::mat4 LocalMatrix(const Transform& t) {
    // Applied to a point from right to left: scale, then rotation, then translation.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.LocalPosition());
    m *= glm::mat4_cast(t.LocalRotation());
    return glm::scale(m, t.LocalScale());
}
}  // namespace

void RenderQueue::Clear() {
    // A batch that stayed empty for a whole frame lets go of its mesh.
    std::erase_if(_batches, [](const MeshBatch& b) { return b.instances.empty(); });
    // Erasing shifts the remaining batches, so the stored positions are rebuilt from scratch.
    // Surviving batches keep their keys and are only emptied.
    _batchIndex.clear();
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        MeshBatch& batch = _batches[i];
        _batchIndex.emplace(Key{batch.mesh->Id(), batch.unlit, batch.transparent}, i);
        batch.instances.clear();
    }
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
    // Visit multiplies in local matrices only, so a root that has a parent must start from that
    // parent's world matrix.
    if (const GameObject* p = root.Parent()) parent = p->GetTransform().LocalToWorldMatrix();
    Visit(root, parent, view);
}

void RenderQueue::Visit(const GameObject& object, const glm::mat4& parentModel,
                        const RenderView& view) {
    // Returning here skips the whole subtree. The layer test below skips just this object's
    // components, because children may be on other layers.
    if (!object.ActiveInHierarchy()) return;
    const glm::mat4 model = parentModel * LocalMatrix(object.GetTransform());
    if (view.SeesLayer(object.Layer())) {
        for (const auto& component : object.Components()) {
            const Component* c = component.get();
            if (!c->Enabled()) continue;
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c)) {
                if (!renderer->GetMesh()) continue;
                const glm::vec4 color = renderer->DrawColor();
                // Fully see-through instances are dropped. Of the rest, alpha 0.5 goes to a
                // transparent batch and alpha 1 to an opaque one.
                if (color.w <= 0.0f) continue;
                Key key{renderer->GetMesh()->Id(), renderer->Unlit(), color.w < 1.0f};
                // The current size is the position a new batch will take, so the push must follow
                // before anything else is added.
                auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
                if (added)
                    _batches.push_back({renderer->GetMesh(), key.unlit, key.transparent, {}});
                _batches[it->second].instances.push_back({model, color});
            } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(c)) {
                AddParticles(*effect);
            } else if (const auto* shadow = dynamic_cast<const BlobShadow*>(c)) {
                glm::vec3 center(model[3]);
                // The offset is along world y, untouched by the object's rotation and scale.
                center.y += shadow->GroundOffset();
                // The length of the x axis column stands for the whole scale: a root object scaled
                // (2, 1, 3) doubles the radius.
                float scale = glm::length(glm::vec3(model[0]));
                if (shadow->Radius() > 0.0f && shadow->Opacity() > 0.0f)
                    _shadows.push_back({center, shadow->Radius() * scale, shadow->Opacity()});
            } else if (const auto* light = dynamic_cast<const DirectionalLight*>(c)) {
                if (!_hasLight) {
                    _hasLight = true;
                    // The light shines along the object's local +z. A w of 0 leaves out the
                    // translation, and normalizing removes the scale.
                    _sun.direction = glm::normalize(glm::vec3(model * glm::vec4(0, 0, 1, 0)));
                    _sun.color = light->Color() * light->Intensity();
                }
            }
        }
    }
    for (const auto& child : object.Children())
        Visit(*child, model, view);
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
        // This puts size on the whole diagonal, w included; replacing the last column sets the
        // position and brings w back to 1.
        glm::mat4 model(size);
        model[3] = glm::vec4(p.position, 1.0f);
        out.push_back({model, effect.ColorOf(p)});
    }
}

// The pointers lead into the batch vector, so use them before the next collect or clear, which may
// move or erase batches.
std::vector<const MeshBatch*> RenderQueue::Batches() const {
    std::vector<const MeshBatch*> out;
    // Two passes put opaque batches first and keep the stored order within each group.
    for (int pass = 0; pass < 2; ++pass)
        for (const MeshBatch& batch : _batches)
            if (!batch.instances.empty() && batch.transparent == (pass == 1)) out.push_back(&batch);
    return out;
}

std::size_t RenderQueue::InstanceCount() const {
    std::size_t n = 0;
    for (const MeshBatch& batch : _batches)
        n += batch.instances.size();
    return n;
}

}  // namespace Engine
