/*
 * Adds the geometry, placed by the object's current transform, to the world's mesh and keeps the
 * id for removing it.
 */
#include "engine/nav/NavSurface.h"

#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void NavSurface::OnEnable() {
    _id = NavWorld::Current().Mesh().AddSurface(
        Geometry.Transformed(transform().LocalToWorldMatrix()));
}

void NavSurface::OnDisable() {
    // Without a NavWorld there is no mesh to remove from, and only the id is cleared.
    if (NavWorld* world = Runtime::Current().FindService<NavWorld>())
        world->Mesh().RemoveSurface(_id);
    _id = 0;
}

}  // namespace Engine
