#pragma once
// The few calls every look builder uses: a coloured primitive part under a parent, and colours.
//
// Parts use the engine's shared unit primitives, scaled by their transforms, so many figures of
// one look draw as one instanced call per primitive.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Visual {

/// 0..255 sRGB-style components to a colour.
inline glm::vec4 Rgb(int r, int g, int b, float alpha = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, alpha};
}

class LookKit {
public:
    static std::shared_ptr<Engine::Material> Paint(const glm::vec4& color, bool unlit = false);

    /// A child of `parent` at a local position, scaled, turned by Euler degrees, drawn with
    /// `material`.
    static Engine::GameObject& Part(Engine::GameObject& parent, std::string name,
                                    Engine::PrimitiveKind kind, glm::vec3 position, glm::vec3 scale,
                                    std::shared_ptr<Engine::Material> material,
                                    glm::vec3 eulerDegrees = glm::vec3(0.0f));
    /// An empty child: a joint or an attachment point.
    static Engine::GameObject& Pivot(Engine::GameObject& parent, std::string name,
                                     glm::vec3 position);
    static Engine::MeshRenderer& RendererOf(Engine::GameObject& part);
};

}  // namespace Korvane::Visual
