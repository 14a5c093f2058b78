/*
 * Holds triangle geometry whose indices form whole triangles and stay within the vertices,
 * together with its bounding box and a process-wide id. The constructor and Append share one path:
 * add the data, validate the new indices, then extend the bounds over the new vertices.
 */
#include "engine/render/Mesh.h"

#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"

namespace Engine {

namespace {
// The counter is atomic, so meshes created on different threads get different ids. Ids start at 1.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : _id(NextMeshId()) {}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)), _id(NextMeshId()) {
    Validate(0);
    GrowBounds(0);
}

Mesh::Mesh(const Mesh& other)
    : _vertices(other._vertices),
      _indices(other._indices),
      _min(other._min),
      _max(other._max),
      _id(NextMeshId()) {}

void Mesh::Append(const std::vector<MeshVertex>& vertices,
                  const std::vector<std::uint32_t>& indices) {
    const std::size_t firstVertex = _vertices.size();
    const std::size_t firstIndex = _indices.size();
    if (firstVertex + vertices.size() > std::numeric_limits<std::uint32_t>::max())
        throw ArgumentError("Mesh::Append: more than 2^32 vertices");
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _indices.reserve(_indices.size() + indices.size());
    // Incoming indices count from the appended vertices: with 4 vertices already present, index 0
    // becomes 4.
    for (std::uint32_t i : indices)
        _indices.push_back(i + static_cast<std::uint32_t>(firstVertex));
    try {
        Validate(firstIndex);
    } catch (...) {
        // Cuts both arrays back to their old sizes, so a rejected Append leaves the mesh
        // unchanged.
        _vertices.resize(firstVertex);
        _indices.resize(firstIndex);
        throw;
    }
    GrowBounds(firstVertex);
}

void Mesh::Validate(std::size_t firstIndex) const {
    if (_indices.size() % 3 != 0)
        throw ArgumentError(
            Format("Mesh: {0} indices do not make whole triangles", _indices.size()));
    for (std::size_t i = firstIndex; i < _indices.size(); ++i)
        if (_indices[i] >= _vertices.size())
            throw ArgumentError(Format("Mesh: index {0} at {1} is past the {2} vertices",
                                       _indices[i], i, _vertices.size()));
}

void Mesh::GrowBounds(std::size_t firstVertex) {
    for (std::size_t i = firstVertex; i < _vertices.size(); ++i) {
        const glm::vec3& p = _vertices[i].position;
        // The first vertex sets both corners; growing from the zero defaults would wrongly include
        // the origin. A mesh without vertices keeps zero bounds.
        if (i == 0) {
            _min = _max = p;
        } else {
            _min = glm::min(_min, p);
            _max = glm::max(_max, p);
        }
    }
}

}  // namespace Engine
