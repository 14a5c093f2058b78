/*
 * Turns box geometry into compressed tile cache layers, one tile at a time. Build gathers the box
 * tops and walls reaching into the tile's bounds plus a border, voxelizes the tops with Recast,
 * cuts out the walls, shrinks the walkable area by the agent radius and splits it into layers. The
 * settings and origin fix the tile grid, and Build changes no member.
 */
#include "engine/nav/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {

namespace {

// Recast objects must go back through Recast's own free functions; these deleters see to that on
// each early return.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Bounds that merely touch count as overlapping.
bool OverlapsXZ(const glm::vec3& amin, const glm::vec3& amax, const glm::vec3& bmin,
                const glm::vec3& bmax) {
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.z <= bmax.z && amax.z >= bmin.z;
}

void BoxBounds(const NavBox& box, glm::vec3& min, glm::vec3& max) {
    // Inverted bounds, so the first corner replaces both.
    min = glm::vec3(1e30f);
    max = glm::vec3(-1e30f);
    for (const glm::vec3& c : box.Corners()) {
        min = glm::min(min, c);
        max = glm::max(max, c);
    }
}

/// Convex hull in x-z of the box corners (monotone chain), for footprint marking.
std::vector<glm::vec3> FootprintHull(const NavBox& box) {
    // An upright box has its top and bottom corners at the same x-z points; the hull drops such
    // duplicates.
    auto corners = box.Corners();
    std::vector<glm::vec3> pts(corners.begin(), corners.end());
    std::sort(pts.begin(), pts.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    });
    auto cross = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<glm::vec3> hull(pts.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Popping on zero as well as negative turns removes collinear and coincident points.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The way back builds the other side; t keeps it from popping points of the first chain.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The last point repeats the first, so it is dropped.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

}  // namespace

// The border must exceed the agent radius, so that erosion near a tile's edge sees what lies
// beyond it. Radius 0.5 with cells of 0.3 gives 2 + 3 = 5 cells.
NavTileBuilder::NavTileBuilder(const NavBuildSettings& settings, const glm::vec3& origin)
    : _settings(settings),
      _origin(origin),
      _tileWorldSize(static_cast<float>(settings.tileSizeCells) * settings.cellSize),
      _borderCells(static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize)) + 3) {}

// Floor rather than truncation keeps tiles left of the origin apart: -0.5 tiles gives -1, not 0.
glm::ivec2 NavTileBuilder::TileOf(const glm::vec3& p) const {
    return {static_cast<int>(std::floor((p.x - _origin.x) / _tileWorldSize)),
            static_cast<int>(std::floor((p.z - _origin.z) / _tileWorldSize))};
}

// Height is left open because tiles divide only x and z.
void NavTileBuilder::ExpandedTileBounds(int tx, int ty, glm::vec3& min, glm::vec3& max) const {
    const float border = static_cast<float>(_borderCells) * _settings.cellSize;
    min = glm::vec3(_origin.x + static_cast<float>(tx) * _tileWorldSize - border, -1e30f,
                    _origin.z + static_cast<float>(ty) * _tileWorldSize - border);
    max = glm::vec3(_origin.x + static_cast<float>(tx + 1) * _tileWorldSize + border, 1e30f,
                    _origin.z + static_cast<float>(ty + 1) * _tileWorldSize + border);
}

std::vector<NavTileLayerData> NavTileBuilder::Build(
    int tx, int ty, const std::vector<const NavGeometry*>& geometries,
    dtTileCacheCompressor& compressor) const {
    std::vector<NavTileLayerData> out;
    glm::vec3 tmin, tmax;
    ExpandedTileBounds(tx, ty, tmin, tmax);

    // Gather the ground triangles and wall footprints that reach into the tile.
    std::vector<float> verts;
    std::vector<unsigned char> areas;
    std::vector<const NavBox*> walls;
    float ymin = 1e30f, ymax = -1e30f;
    // A top is walkable while its normal's y reaches this cosine, about 0.71 for a 45 degree
    // limit.
    const float minUp = std::cos(glm::radians(_settings.agentMaxSlope));
    for (const NavGeometry* g : geometries) {
        for (const NavBox& box : g->boxes) {
            glm::vec3 bmin, bmax;
            BoxBounds(box, bmin, bmax);
            if (!OverlapsXZ(bmin, bmax, tmin, tmax)) continue;
            ymin = std::min(ymin, bmin.y);
            ymax = std::max(ymax, bmax.y);
            // Walls add no triangles, but their heights already count towards the vertical bounds.
            if (box.kind == NavBoxKind::Wall) {
                walls.push_back(&box);
                continue;
            }
            const auto top = box.TopFace();
            // Tops that are too steep are still rasterized, as unwalkable surface.
            const unsigned char area =
                (box.rotation * glm::vec3(0, 1, 0)).y >= minUp ? RC_WALKABLE_AREA : RC_NULL_AREA;
            // Half a cell down: voxel tops round up, and this centres the mesh on the ground
            // (within half a cell) instead of floating up to a cell above it.
            const float drop = 0.5f * _settings.cellHeight;
            // The top quad is split as a fan into corners 0, 1, 2 and 0, 2, 3.
            for (int tri : {0, 1}) {
                const glm::vec3 v[3] = {top[0], top[1 + tri], top[2 + tri]};
                for (const glm::vec3& p : v)
                    verts.insert(verts.end(), {p.x, p.y - drop, p.z});
                areas.push_back(area);
            }
        }
    }
    // A tile with walls but no tops has nothing to walk on and yields no layers.
    if (areas.empty()) return out;

    const NavBuildSettings& s = _settings;
    // Rounding favours clearance: with cells 0.2 high, a height of 1.9 needs 10 cells and a climb
    // of 0.5 allows 2.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Has to match the expanded bounds: 48 cells with a border of 5 make a grid of 58.
    const int size = s.tileSizeCells + 2 * _borderCells;
    const float bmin[3] = {tmin.x, ymin - 1.0f, tmin.z};
    const float bmax[3] = {tmax.x, ymax + s.agentHeight + 1.0f, tmax.z};

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    // A failed Recast step returns the same empty result as a tile without ground.
    if (!hf || !rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, s.cellSize, s.cellHeight))
        return out;
    if (!rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(areas.size()), *hf,
                              walkableClimb))
        return out;
    // Order matters: this filter can make low obstacles walkable again, so the ledge filter has to
    // run after it to have the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf))
        return out;
    // The compact form replaces the heightfield, so its memory is released before the remaining
    // steps.
    hf.reset();

    // Walls are cut out before erosion, so the walkable area keeps the agent radius from them.
    for (const NavBox* wall : walls) {
        std::vector<glm::vec3> hull = FootprintHull(*wall);
        // Fewer than three points enclose no area to cut.
        if (hull.size() < 3) continue;
        glm::vec3 wmin, wmax;
        BoxBounds(*wall, wmin, wmax);
        // Starting one climb below the base lets a wall slightly above the ground still cut it.
        // Ground higher than the wall's top stays walkable.
        rcMarkConvexPolyArea(&ctx, &hull[0].x, static_cast<int>(hull.size()),
                             wmin.y - s.agentMaxClimb, wmax.y, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return out;

    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    // Floors above one another go into separate layers, and the border cells are left out of them.
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, _borderCells, walkableHeight, *lset))
        return out;

    for (int i = 0; i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The header stores sizes and extents in single bytes, which limits a tile to 255 cells a
        // side.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        NavTileLayerData data;
        // A layer that fails to build is skipped and the others are kept. The buffer comes from
        // Detour's allocator, so it must be freed with dtFree or handed to a tile cache that owns
        // it.
        if (dtStatusSucceed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                  layer.cons, &data.data, &data.size)))
            out.push_back(data);
    }
    return out;
}

}  // namespace Engine
