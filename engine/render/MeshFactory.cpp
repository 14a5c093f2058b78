/*
 * Generates simple solids centred on the origin with y up, unit normals and white vertex colours.
 * Box and Plane are assembled from quads, Cylinder from a side strip and caps, and Sphere and
 * Capsule from rows of vertices running from the top pole to the bottom one. Arguments are checked
 * before geometry is built, and bad ones throw ArgumentError. Shared builds one mesh of each kind
 * and hands out the same instances from then on.
 */
#include "engine/render/MeshFactory.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"

namespace Engine {

namespace {

// The corners run around the face in order, and the quad is split along the diagonal a-c. Nothing
// checks `n` against that order: callers must pass corners for which cross(b - a, c - a) points
// along `n`, as the other triangles here do with their outward side. Each quad adds its own four
// vertices, which keeps edges between faces hard.
void AddQuad(std::vector<MeshVertex>& v, std::vector<std::uint32_t>& idx, glm::vec3 a, glm::vec3 b,
             glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    auto base = static_cast<std::uint32_t>(v.size());
    for (const glm::vec3& p : {a, b, c, d})
        v.push_back({p, n, glm::vec4(1.0f)});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        idx.push_back(base + i);
}

void RequireAtLeast(const char* what, int value, int minimum) {
    if (value < minimum)
        throw ArgumentError(
            Format("MeshFactory: {0} is {1}, needs at least {2}", what, value, minimum));
}

void RequirePositive(const char* what, float value) {
    // The negated comparison turns away NaN along with zero and negative values.
    if (!(value > 0.0f)) throw ArgumentError(Format("MeshFactory: {0} must be positive", what));
}

// A disc facing up (+1) or down (-1) at height y.
void AddCap(std::vector<MeshVertex>& v, std::vector<std::uint32_t>& idx, float radius, float y,
            float facing, int segments) {
    const glm::vec3 n(0.0f, facing, 0.0f);
    auto centre = static_cast<std::uint32_t>(v.size());
    v.push_back({{0.0f, y, 0.0f}, n, glm::vec4(1.0f)});
    // The rim's first point is repeated at the end, so the triangles below can use a + 1 without
    // wrapping round. Ten segments give 12 vertices, centre included, and 10 triangles.
    for (int i = 0; i <= segments; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        v.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, n, glm::vec4(1.0f)});
    }
    for (int i = 0; i < segments; ++i) {
        auto a = centre + 1 + static_cast<std::uint32_t>(i);
        // Counter-clockwise seen from the side the cap faces.
        if (facing > 0)
            idx.insert(idx.end(), {centre, a, a + 1});
        else
            idx.insert(idx.end(), {centre, a + 1, a});
    }
}

}  // namespace

// Yields 24 vertices rather than 8, since a corner needs a different normal on each of its three
// faces.
Mesh MeshFactory::Box(glm::vec3 size) {
    RequirePositive("box width", size.x);
    RequirePositive("box height", size.y);
    RequirePositive("box depth", size.z);
    const glm::vec3 h = size * 0.5f;
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> idx;
    // Each face counter-clockwise seen from outside.
    AddQuad(v, idx, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z},
            {1, 0, 0});
    AddQuad(v, idx, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z},
            {-1, 0, 0});
    AddQuad(v, idx, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z},
            {0, 1, 0});
    AddQuad(v, idx, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
            {0, -1, 0});
    AddQuad(v, idx, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z},
            {0, 0, 1});
    AddQuad(v, idx, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z},
            {0, 0, -1});
    return Mesh(std::move(v), std::move(idx));
}

Mesh MeshFactory::Sphere(float radius, int segments, int rings) {
    RequirePositive("sphere radius", radius);
    RequireAtLeast("sphere segments", segments, 3);
    // With a single ring both pole rules below would apply at once and no triangle would be left.
    RequireAtLeast("sphere rings", rings, 2);
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> idx;
    // Each row repeats its first vertex at the end to close the seam. Ten segments and 6 rings
    // make 7 rows of 11, or 77 vertices.
    for (int r = 0; r <= rings; ++r) {
        float polar = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            // On a sphere about the origin the unit normal is also the direction to the vertex, so
            // scaling it by the radius gives the position.
            glm::vec3 n(std::sin(polar) * std::sin(a), std::cos(polar),
                        std::sin(polar) * std::cos(a));
            v.push_back({n * radius, n, glm::vec4(1.0f)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            std::uint32_t b = a + row;
            // In the top row a and a + 1 both sit on the pole, and in the bottom row b and b + 1
            // do, so the triangle that would have no area is left out. Ten segments and 6 rings
            // give 10 * (2 * 6 - 2) = 100 triangles.
            if (r != 0) idx.insert(idx.end(), {a, b, a + 1});
            if (r != rings - 1) idx.insert(idx.end(), {a + 1, b, b + 1});
        }
    }
    return Mesh(std::move(v), std::move(idx));
}

Mesh MeshFactory::Cylinder(float bottomRadius, float topRadius, float height, int segments) {
    RequirePositive("cylinder bottom radius", bottomRadius);
    // Checked apart from the other sizes because zero is allowed here: it makes a cone.
    if (topRadius < 0.0f) throw ArgumentError("MeshFactory: cylinder top radius is negative");
    RequirePositive("cylinder height", height);
    RequireAtLeast("cylinder segments", segments, 3);
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> idx;
    const float y0 = -height * 0.5f;
    const float y1 = height * 0.5f;
    // The side's normal leans up as the radius shrinks towards the top.
    const float slope = (bottomRadius - topRadius) / height;
    auto base = static_cast<std::uint32_t>(v.size());
    for (int i = 0; i <= segments; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
        // For a cone of radius 0.5 and height 1 the slope is 0.5, so the normal's y becomes 0.5 /
        // sqrt(1.25), about 0.45. A straight cylinder has slope 0 and level normals.
        glm::vec3 n = glm::normalize(glm::vec3(dir.x, slope, dir.z));
        // Bottom and top vertices alternate, which is why segment i starts at base + 2 * i in the
        // loop below.
        v.push_back({dir * bottomRadius + glm::vec3(0, y0, 0), n, glm::vec4(1.0f)});
        v.push_back({dir * topRadius + glm::vec3(0, y1, 0), n, glm::vec4(1.0f)});
    }
    for (int i = 0; i < segments; ++i) {
        std::uint32_t a = base + 2 * static_cast<std::uint32_t>(i);
        idx.insert(idx.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    // Caps bring their own rim vertices, because their normals point straight down or up while
    // those of the side point outwards.
    AddCap(v, idx, bottomRadius, y0, -1.0f, segments);
    if (topRadius > 0.0f) AddCap(v, idx, topRadius, y1, 1.0f, segments);
    return Mesh(std::move(v), std::move(idx));
}

// `height` is the full length including both round ends. At exactly twice the radius the straight
// part has length 0 and the shape is a sphere.
Mesh MeshFactory::Capsule(float radius, float height, int segments, int capRings) {
    RequirePositive("capsule radius", radius);
    RequireAtLeast("capsule segments", segments, 3);
    RequireAtLeast("capsule cap rings", capRings, 1);
    if (height < 2.0f * radius)
        throw ArgumentError("MeshFactory: capsule height is less than its diameter");
    // Distance from the origin to the centre of each end: a radius of 0.5 and a height of 2 give
    // 0.5.
    const float half = height * 0.5f - radius;
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> idx;
    // Rings from the top pole to the bottom pole; the two equator rings are split by the body.
    const int rings = 2 * capRings + 1;
    for (int r = 0; r <= rings; ++r) {
        // The equator is emitted twice, once for each half. With 2 cap rings, rows 0 to 5 use
        // steps 0, 1, 2, 2, 3, 4, which are polar angles of 0, 45, 90, 90, 135 and 180 degrees.
        int capStep = r <= capRings ? r : r - 1;
        float polar =
            glm::pi<float>() * static_cast<float>(capStep) / static_cast<float>(2 * capRings);
        // Moves the upper half up and the lower half down, so the strip between the two equator
        // rows becomes the straight body.
        float offset = r <= capRings ? half : -half;
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 n(std::sin(polar) * std::sin(a), std::cos(polar),
                        std::sin(polar) * std::cos(a));
            v.push_back({n * radius + glm::vec3(0, offset, 0), n, glm::vec4(1.0f)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            std::uint32_t b = a + row;
            // Leaves out the flat triangles at the poles, as Sphere does.
            if (r != 0) idx.insert(idx.end(), {a, b, a + 1});
            if (r != rings - 1) idx.insert(idx.end(), {a + 1, b, b + 1});
        }
    }
    return Mesh(std::move(v), std::move(idx));
}

Mesh MeshFactory::Plane(float width, float depth) {
    RequirePositive("plane width", width);
    RequirePositive("plane depth", depth);
    const float x = width * 0.5f;
    const float z = depth * 0.5f;
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> idx;
    // A single quad facing up, with no underside.
    AddQuad(v, idx, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 1, 0});
    return Mesh(std::move(v), std::move(idx));
}

std::shared_ptr<const Mesh> MeshFactory::Shared(PrimitiveKind kind) {
    // Low-poly on purpose: the figures are small on a phone, the look is faceted anyway, and a
    // crowd of five hundred stays within a software renderer's budget.
    static const std::array<std::shared_ptr<const Mesh>, 6> shared = {
        std::make_shared<const Mesh>(Box(glm::vec3(1.0f))),
        std::make_shared<const Mesh>(Sphere(0.5f, 10, 6)),
        std::make_shared<const Mesh>(Cylinder(0.5f, 0.5f, 1.0f, 10)),
        std::make_shared<const Mesh>(Cylinder(0.5f, 0.0f, 1.0f, 10)),
        std::make_shared<const Mesh>(Capsule(0.5f, 2.0f, 10, 2)),
        std::make_shared<const Mesh>(Plane(1.0f, 1.0f)),
    };
    // The enumerator's value is the index, so the entries above must stay in the order of
    // PrimitiveKind. A negative value turns into a huge number in the cast and is caught by the
    // same check.
    auto i = static_cast<std::size_t>(kind);
    if (i >= shared.size()) throw ArgumentError("MeshFactory::Shared: unknown primitive kind");
    return shared[i];
}

}  // namespace Engine
