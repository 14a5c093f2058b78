// Primitive meshes: outward winding, unit normals, sizes; appending geometry.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/render/MeshFactory.h"

namespace {

using Engine::Mesh;
using Engine::MeshFactory;

// Takes each triangle's direction from the order of its corners and compares it with the stored
// normals, so "outward" here means along the normals. That is why the open plane can be checked as
// well. The ASSERT leaves this helper alone, not the test that called it.
void ExpectClosedOutward(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position,
                        c = v[idx[i + 2]].position;
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-7f) continue;  // a pole's sliver
        // Smooth normals lean away from the flat face at each corner; their sum lies closer to the
        // face's own direction than any single one.
        const glm::vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
        EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
    for (const auto& vertex : v)
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
}

TEST(MeshFactory, PrimitivesFaceOutwardsWithTheirSizes) {
    struct Case {
        const char* name;
        Mesh mesh;
        glm::vec3 min, max;
    };
    // Sizes are full extents: a box of 2, 4, 6 reaches 1, 2, 3 from its centre, and the capsule's
    // height of 2 includes both caps. Twelve segments step by 30 degrees, so a ring can touch its
    // extremes on both x and z; ten would miss one of them.
    const Case cases[] = {
        {"box", MeshFactory::Box({2, 4, 6}), {-1, -2, -3}, {1, 2, 3}},
        {"sphere", MeshFactory::Sphere(0.5f, 12, 8), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", MeshFactory::Cylinder(1, 1, 2, 12), {-1, -1, -1}, {1, 1, 1}},
        {"cone", MeshFactory::Cylinder(1, 0, 2, 12), {-1, -1, -1}, {1, 1, 1}},
        {"capsule", MeshFactory::Capsule(0.5f, 2, 12, 3), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"plane", MeshFactory::Plane(4, 2), {-2, 0, -1}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectClosedOutward(c.mesh);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c.mesh.BoundsMin()[k], c.min[k], 1e-4f);
            EXPECT_NEAR(c.mesh.BoundsMax()[k], c.max[k], 1e-4f);
        }
    }
}

// Zero is refused as a box side, but a cylinder's second radius may be zero, which makes the cone.
// A capsule of radius 1 needs a height of at least 2 for its caps, so 1.5 fails.
TEST(MeshFactory, RejectsSizesAndCountsThatMakeNoShape) {
    EXPECT_THROW(MeshFactory::Box({0, 1, 1}), Engine::ArgumentError);
    EXPECT_THROW(MeshFactory::Sphere(1, 2, 4), Engine::ArgumentError);
    EXPECT_THROW(MeshFactory::Cylinder(1, -0.1f, 1), Engine::ArgumentError);
    EXPECT_THROW(MeshFactory::Capsule(1, 1.5f), Engine::ArgumentError);
    EXPECT_THROW(MeshFactory::Plane(1, -1), Engine::ArgumentError);
}

TEST(MeshFactory, SharedPrimitivesAreOneMeshEach) {
    EXPECT_EQ(MeshFactory::Shared(Engine::PrimitiveKind::Box),
              MeshFactory::Shared(Engine::PrimitiveKind::Box));
    EXPECT_NE(MeshFactory::Shared(Engine::PrimitiveKind::Box)->Id(),
              MeshFactory::Shared(Engine::PrimitiveKind::Sphere)->Id());
    // The cone is the unit cylinder narrowed to a point.
    EXPECT_NEAR(MeshFactory::Shared(Engine::PrimitiveKind::Cone)->BoundsMax().y, 0.5f, 1e-5f);
}

TEST(Mesh, AppendOffsetsIndicesAndKeepsTheMeshWhenRejected) {
    Mesh mesh = MeshFactory::Plane(1, 1);
    const std::size_t vertices = mesh.Vertices().size();
    Mesh other = MeshFactory::Plane(1, 1);
    mesh.Append(other.Vertices(), other.Indices());
    EXPECT_EQ(mesh.Vertices().size(), 2 * vertices);
    EXPECT_EQ(mesh.Indices().back(), other.Indices().back() + vertices);
    // The three indices form a whole triangle, so it is the 9, past the plane's vertices, that is
    // refused. The counts below show that nothing was added before the throw.
    EXPECT_THROW(mesh.Append(other.Vertices(), {0, 1, 9}), Engine::ArgumentError);
    EXPECT_EQ(mesh.Vertices().size(), 2 * vertices);
    EXPECT_EQ(mesh.TriangleCount(), 4u);
    EXPECT_THROW(Mesh(other.Vertices(), {0, 1}), Engine::ArgumentError);
    // A copy is new geometry for the GPU cache.
    Mesh copy(mesh);
    EXPECT_NE(copy.Id(), mesh.Id());
}

}  // namespace
