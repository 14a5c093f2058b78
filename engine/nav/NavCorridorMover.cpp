#include "engine/nav/NavCorridorMover.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>

namespace Engine {

namespace {

/// getPolyHeight for a point known to be inside the polygon: the first detail triangle under it,
/// as dtNavMesh::getPolyHeight looks for it; when none is (the point is on a detail edge), the
/// query itself, which falls back to the nearest edge. `fallback`: the height when it fails.
float HeightInside(const dtMeshTile* tile, const dtPoly* poly, const float* pos, float fallback,
                   const dtNavMeshQuery& query, dtPolyRef ref) {
    const dtPolyDetail& pd = tile->detailMeshes[poly - tile->polys];
    for (int j = 0; j < pd.triCount; ++j) {
        const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
        const float* v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = t[k] < poly->vertCount
                       ? &tile->verts[poly->verts[t[k]] * 3]
                       : &tile->detailVerts[(pd.vertBase + (t[k] - poly->vertCount)) * 3];
        float h;
        if (dtClosestHeightPointTriangle(pos, v[0], v[1], v[2], h)) return h;
    }
    float h = fallback;
    query.getPolyHeight(ref, pos, &h);
    return h;
}

}  // namespace

NavCorridorMover::Outcome NavCorridorMover::Move(dtPathCorridor& corridor, const float* to,
                                                 const dtNavMesh& nav, dtNavMeshQuery& query,
                                                 const dtQueryFilter& filter, bool keepPath) {
    if (MoveInsideFirstPoly(corridor, to, nav, query, keepPath)) return Outcome::Inside;
    const bool moved = corridor.movePosition(to, &query, &filter);
    if (!keepPath) corridor.reset(corridor.getFirstPoly(), corridor.getPos());
    return moved ? Outcome::Crossed : Outcome::Failed;
}

bool NavCorridorMover::MoveInsideFirstPoly(dtPathCorridor& corridor, const float* to,
                                           const dtNavMesh& nav, const dtNavMeshQuery& query,
                                           bool keepPath) {
    // What moveAlongSurface checks first, and its answer when the end lies in the start polygon.
    const dtPolyRef ref = corridor.getFirstPoly();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(nav.getTileAndPolyByRef(ref, &tile, &poly))) return false;
    if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) return false;
    if (!dtVisfinite(corridor.getPos()) || !dtVisfinite(to)) return false;
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int nverts = poly->vertCount;
    for (int i = 0; i < nverts; ++i)
        dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    if (!dtPointInPolygon(to, verts, nverts)) return false;
    // The merge of the one polygon crossed cuts the path back to that polygon's last occurrence;
    // a path that returns to its first polygon is left to movePosition.
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    if (count >= _maxPath || std::find(path + 1, path + count, ref) != path + count) return false;

    float result[3];
    dtVcopy(result, to);
    result[1] = HeightInside(tile, poly, result, corridor.getPos()[1], query, ref);
    if (!keepPath) {
        corridor.reset(ref, result);
        return true;
    }
    // dtPathCorridor sets its position only with reset, which also forgets path and target;
    // putting both back after it cost a path copy per step. The corridor is ours (not const), so
    // its position is written in place: the same state as reset followed by setCorridor.
    dtVcopy(const_cast<float*>(corridor.getPos()), result);
    return true;
}

}  // namespace Engine
