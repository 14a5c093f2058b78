/*
 * Material lookups follow the source link to the end of its chain, so the drawn colour, the unlit
 * flag and the writable copy come from the last renderer there. A flag records whether the
 * material held is a private copy, which decides if handing it out for changes must clone it
 * first.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"

namespace Engine {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material)) {}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      _mesh(other._mesh),
      _material(other._material),
      _source(other._source),
      _ownsInstance(false) {}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    if (const MeshRenderer* source = _source.Get()) return source->SharedMaterial();
    return _material;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    // The new material may be held by others, so the next GetMaterial() has to clone it again.
    _ownsInstance = false;
}

Material& MeshRenderer::GetMaterial() {
    if (MeshRenderer* source = _source.Get()) return source->GetMaterial();
    if (!_material)
        throw SetupError("MeshRenderer on '" + Owner().Name() + "' has no material to instance");
    if (!_ownsInstance) {
        _material = std::make_shared<Material>(*_material);
        _ownsInstance = true;
    }
    return *_material;
}

void MeshRenderer::SetMaterialSource(MeshRenderer* source) {
    // Runs before the link is stored, so a throw keeps the old source. A loop would make
    // SharedMaterial() recurse without end.
    for (MeshRenderer* r = source; r; r = r->_source.Get())
        if (r == this) throw ArgumentError("MeshRenderer::SetMaterialSource: the chain loops");
    _source = source;
}

glm::vec4 MeshRenderer::DrawColor() const {
    const std::shared_ptr<Material>& material = SharedMaterial();
    return material ? material->Color() : glm::vec4(1.0f);
}

bool MeshRenderer::Unlit() const {
    const std::shared_ptr<Material>& material = SharedMaterial();
    return material && material->Unlit();
}

}  // namespace Engine
