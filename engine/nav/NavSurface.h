#pragma once
// The walkable ground and walls an object brings to the world's navigation mesh.

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Geometry is in the object's local frame; it is built into the world mesh, where the
/// object then stands, when the component is enabled and taken out when it is disabled or
/// destroyed. Moving the object afterwards does not move the mesh.
class NavSurface : public Component {
public:
    NavSurface() = default;
    NavSurface(const NavSurface& other) : Component(other), Geometry(other.Geometry) {}

    NavGeometry Geometry;

    bool IsBuilt() const { return _id != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    NavSurfaceId _id = 0;
};

}  // namespace Engine
