#pragma once
// Draws a mesh at its object's transform with a material, on the object's layer.
//
// Material sharing works as in the editors artists know: SharedMaterial() is the material as
// assembled (several renderers may point at one), and GetMaterial() hands this renderer its own
// copy the first time it is called, so changing its colour (a hit flash) touches no other object.
// A renderer may instead follow another renderer's material (SetMaterialSource): the parts of one
// figure then flash together when the figure's main renderer changes colour. Instantiate keeps
// both links inside the copied tree.

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
    /// The copy shares the mesh and the material it was drawn with; it gets its own instance
    /// only when GetMaterial() is called on it.
    MeshRenderer(const MeshRenderer& other);

    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

    /// The material this renderer draws with (its source's when it follows one); may be null.
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own instance of its material, made on first call; throws SetupError when
    /// there is no material at all. On a follower, the source's instance.
    Material& GetMaterial();

    /// Follow `source`'s material (null stops following); throws ArgumentError on a cycle.
    void SetMaterialSource(MeshRenderer* source);
    MeshRenderer* MaterialSource() const { return _source.Get(); }

    /// The colour drawn: the material's colour, or white without a material.
    glm::vec4 DrawColor() const;
    bool Unlit() const;

    /// Drawn this frame: enabled, active in the hierarchy and with a mesh.
    bool Visible() const { return IsActiveAndEnabled() && _mesh != nullptr; }

protected:
    void RemapReferences(const ReferenceMap& map) override { map.Remap(_source); }

private:
    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<Material> _material;
    Ref<MeshRenderer> _source;
    bool _ownsInstance = false;
};

}  // namespace Engine
