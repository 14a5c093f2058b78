/*
 * Makes materials from colours and hangs primitive parts or empty joints under a parent, giving
 * each new child the layer its parent has at that moment.
 */
#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {

std::shared_ptr<Engine::Material> LookKit::Paint(const glm::vec4& color, bool unlit) {
    // A new material is made on every call; parts share one when the caller passes them the same
    // pointer.
    auto material = std::make_shared<Engine::Material>(color);
    material->SetUnlit(unlit);
    return material;
}

Engine::GameObject& LookKit::Part(Engine::GameObject& parent, std::string name,
                                  Engine::PrimitiveKind kind, glm::vec3 position, glm::vec3 scale,
                                  std::shared_ptr<Engine::Material> material,
                                  glm::vec3 eulerDegrees) {
    Engine::GameObject& part = parent.CreateChild(std::move(name));
    part.SetLayer(parent.Layer());
    Engine::Transform& t = part.GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(eulerDegrees);
    t.SetLocalScale(scale);
    part.AddComponent<Engine::MeshRenderer>(Engine::MeshFactory::Shared(kind), std::move(material));
    return part;
}

Engine::GameObject& LookKit::Pivot(Engine::GameObject& parent, std::string name,
                                   glm::vec3 position) {
    Engine::GameObject& pivot = parent.CreateChild(std::move(name));
    pivot.SetLayer(parent.Layer());
    pivot.GetTransform().SetLocalPosition(position);
    return pivot;
}

// The part must carry a MeshRenderer, as those made by Part do; the result is dereferenced
// unchecked, so a bare Pivot must not be passed.
Engine::MeshRenderer& LookKit::RendererOf(Engine::GameObject& part) {
    return *part.GetComponent<Engine::MeshRenderer>();
}

}  // namespace Korvane::Visual
