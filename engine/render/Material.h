#pragma once
// How a surface is shaded: a colour multiplied with the mesh's vertex colours and lit by the sun.

#include <string>

#include <glm/glm.hpp>

namespace Engine {

class Material {
public:
    Material() = default;
    explicit Material(glm::vec4 color, std::string name = {})
        : _color(color), _name(std::move(name)) {}

    /// Linear RGBA, each 0..1; alpha below 1 is drawn blended after the opaque geometry.
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

    /// Unlit surfaces ignore the sun and ambient light (glows, sky props).
    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit) { _unlit = unlit; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    glm::vec4 _color{1.0f};
    std::string _name;
    bool _unlit = false;
};

}  // namespace Engine
