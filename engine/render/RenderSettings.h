#pragma once
// The look of the world around the objects: sky gradient, ambient light and blob shadow tone.

#include <glm/glm.hpp>

#include "engine/platform/Runtime.h"

namespace Engine {

class RenderSettings final : public RuntimeService {
public:
    explicit RenderSettings(Runtime& /*runtime*/) {}

    /// Linear RGB added to every lit surface, times its colour.
    glm::vec3 ambient{0.45f, 0.47f, 0.52f};
    /// Background gradient, top and bottom of the screen.
    glm::vec3 skyTop{0.42f, 0.66f, 0.92f};
    glm::vec3 skyBottom{0.82f, 0.90f, 0.98f};
    /// Colour of blob shadows; their opacity comes from each BlobShadow.
    glm::vec3 shadowColor{0.05f, 0.06f, 0.10f};
};

}  // namespace Engine
