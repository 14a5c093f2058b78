#pragma once
// Small navigation worlds shared by the navigation tests.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/nav/NavMesh.h"

namespace Testing {

/// A flat ground quad centred on `center` with the given x-z half size.
inline Engine::NavGeometry Ground(glm::vec3 center, float halfX, float halfZ) {
    Engine::NavGeometry g;
    g.AddGround(center, glm::vec3(halfX, 0.0f, halfZ));
    return g;
}

/// Polygons of the shortest path from a to b, and whether it reaches b.
inline bool PathReaches(const Engine::NavMesh& mesh, glm::vec3 a, glm::vec3 b,
                        float* length = nullptr) {
    const glm::vec3 ext(1.0f, 2.0f, 1.0f);
    const dtPolyRef ra = mesh.FindNearestPoly(a, ext), rb = mesh.FindNearestPoly(b, ext);
    if (!ra || !rb) return false;
    dtPolyRef path[512];
    int n = 0;
    mesh.Query().findPath(ra, rb, &a.x, &b.x, &mesh.Filter(), path, &n, 512);
    if (n == 0 || path[n - 1] != rb) return false;
    if (length) {
        float pts[3 * 64];
        int np = 0;
        mesh.Query().findStraightPath(&a.x, &b.x, path, n, pts, nullptr, nullptr, &np, 64);
        *length = 0.0f;
        for (int i = 1; i < np; ++i)
            *length += glm::distance(glm::vec3(pts[3 * i - 3], pts[3 * i - 2], pts[3 * i - 1]),
                                     glm::vec3(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]));
    }
    return true;
}

}  // namespace Testing
