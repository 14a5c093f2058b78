#pragma once
// Builds the primitive meshes the game's art is made of, and keeps shared unit-sized copies.
//
// Sizes are world units; every primitive is centred on its origin except the plane, which lies in
// y = 0. The shared unit primitives (box of side 1, sphere and cylinder of diameter 1 and height
// 1, capsule of diameter 1 and height 2, plane of side 1) are what looks should use, scaled by
// their transforms: renderers sharing one mesh are drawn together in one instanced call.

#include <memory>

#include "engine/render/Mesh.h"

namespace Engine {

enum class PrimitiveKind { Box, Sphere, Cylinder, Cone, Capsule, Plane };

class MeshFactory {
public:
    static Mesh Box(glm::vec3 size);
    /// `segments` around (>= 3), `rings` from pole to pole (>= 2).
    static Mesh Sphere(float radius, int segments = 16, int rings = 10);
    /// Along y; a top radius of 0 makes a cone. `segments` >= 3.
    static Mesh Cylinder(float bottomRadius, float topRadius, float height, int segments = 16);
    /// Along y; `height` is the whole length, caps included, and at least 2 x radius.
    static Mesh Capsule(float radius, float height, int segments = 16, int capRings = 4);
    /// In the xz plane facing up.
    static Mesh Plane(float width, float depth);

    /// The shared unit-sized primitive of a kind (a cone is the unit cylinder with a point top).
    static std::shared_ptr<const Mesh> Shared(PrimitiveKind kind);
};

}  // namespace Engine
