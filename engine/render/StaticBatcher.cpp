/*
 * Walks a subtree depth first, carrying the matrix from each object's space to the root's, and
 * appends the vertices and indices of suitable renderers to one Gather. Combine then builds a
 * single mesh from it, disables the renderers it came from and hangs the mesh on a new child. The
 * root's own transform is never applied, so the result still follows the root.
 */
#include "engine/render/StaticBatcher.h"

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

struct Gather {
    int layer;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<MeshRenderer*> merged;
};

// Scales first, then rotates, then moves, relative to the parent.
glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.LocalPosition());
    m *= glm::mat4_cast(t.LocalRotation());
    return glm::scale(m, t.LocalScale());
}

void Fold(MeshRenderer& renderer, const glm::mat4& toRoot, Gather& out) {
    const Mesh& mesh = *renderer.GetMesh();
    const glm::vec4 color = renderer.DrawColor();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toRoot)));
    // A mirroring scale turns the triangles inside out: flip their winding back.
    const bool mirrored = glm::determinant(glm::mat3(toRoot)) < 0.0f;
    // Indices count from the mesh's own first vertex: with 24 vertices gathered already, its index
    // 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (const MeshVertex& v : mesh.Vertices()) {
        MeshVertex w;
        w.position = glm::vec3(toRoot * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        // A zero-length normal cannot be normalized, so it stays as it was.
        w.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
        w.color = v.color * color;
        out.vertices.push_back(w);
    }
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        out.indices.push_back(base + idx[i]);
        out.indices.push_back(base + (mirrored ? idx[i + 2] : idx[i + 1]));
        out.indices.push_back(base + (mirrored ? idx[i + 1] : idx[i + 2]));
    }
    out.merged.push_back(&renderer);
}

// An inactive object ends the walk for its whole subtree, while one on another layer is only left
// out itself: its children are still visited.
void Walk(GameObject& object, const glm::mat4& toRoot, Gather& out) {
    if (!object.ActiveSelf()) return;
    if (object.Layer() == out.layer) {
        for (MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
            if (!renderer->Enabled() || !renderer->GetMesh() || renderer->Unlit()) continue;
            if (renderer->DrawColor().w < 1.0f) continue;
            Fold(*renderer, toRoot, out);
        }
    }
    for (const auto& child : object.Children())
        Walk(*child, toRoot * LocalMatrix(child->GetTransform()), out);
}

}  // namespace

StaticBatchResult StaticBatcher::Combine(GameObject& root) {
    Gather gather{root.Layer(), {}, {}, {}};
    Walk(root, glm::mat4(1.0f), gather);
    StaticBatchResult result;
    if (gather.merged.empty()) return result;
    // Both counts are taken before the vectors are moved into the mesh.
    result.mergedRenderers = gather.merged.size();
    result.vertices = gather.vertices.size();
    auto mesh = std::make_shared<const Mesh>(std::move(gather.vertices), std::move(gather.indices));
    for (MeshRenderer* renderer : gather.merged)
        renderer->SetEnabled(false);
    GameObject& batch = root.CreateChild("StaticBatch");
    batch.SetLayer(root.Layer());
    // White, because the vertices already carry each renderer's colour.
    batch.AddComponent<MeshRenderer>(mesh, std::make_shared<Material>(glm::vec4(1.0f)));
    result.batchObject = &batch;
    return result;
}

}  // namespace Engine
