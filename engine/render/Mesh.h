#pragma once
// Triangle geometry for drawing: positions, normals and vertex colours with 32-bit indices.

#include <atomic>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Multiplied with the material colour; white for plain primitives.
    glm::vec4 color{1.0f};
};

class Mesh {
public:
    Mesh();
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
    /// A copy is new geometry: it gets its own id.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other) = delete;

    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }

    /// Appends geometry; throws ArgumentError when an index points past the new vertices.
    void Append(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices);

    /// Unique for the process: the GPU cache keys uploads by it.
    std::uint64_t Id() const { return _id; }
    glm::vec3 BoundsMin() const { return _min; }
    glm::vec3 BoundsMax() const { return _max; }

private:
    void Validate(std::size_t firstIndex) const;
    void GrowBounds(std::size_t firstVertex);

    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
    std::uint64_t _id;
};

}  // namespace Engine
