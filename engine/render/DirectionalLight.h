#pragma once
// The sun: light from one direction (its object's forward) with a colour and an intensity.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace Engine {

class DirectionalLight final : public Component {
public:
    /// Linear RGB, each 0..1.
    const glm::vec3& Color() const { return _color; }
    void SetColor(const glm::vec3& color) { _color = color; }
    /// Multiplies the colour; 0 switches the sun off, leaving only ambient light.
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity < 0.0f ? 0.0f : intensity; }

    /// The direction the light travels, world space, unit length.
    glm::vec3 Direction() const;

private:
    glm::vec3 _color{1.0f, 0.97f, 0.9f};
    float _intensity = 1.0f;
};

}  // namespace Engine
