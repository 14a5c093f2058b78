/*
 * Keeps a tiled Detour mesh in step with a changing set of surfaces and box obstacles. Surface
 * changes act at once: RebuildTiles voxelises the affected tiles, swaps them into the tile cache
 * and the mesh, and queues nearby obstacles for carving again. Obstacle changes only enter _ops,
 * which Pump, run by Update or Flush, feeds to the tile cache between its rebuilds. Surfaces and
 * obstacles live in reusable slots whose generation is part of the id, so an outdated id finds
 * nothing instead of the slot's next owner.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/nav/NavTileCacheSupport.h"

namespace Engine {

namespace {

// Smallest power of two not below v: 20 gives 32, and anything up to 1 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}
// Rounds up, and is exact for the powers of two it is given here: 32 gives 5.
int Log2(int v) {
    int r = 0;
    while ((1 << r) < v)
        ++r;
    return r;
}

// The low half holds index + 1, so no slot's id is 0: slot 0 in generation 1 becomes 0x100000001.
std::uint64_t MakeId(std::size_t index, std::uint32_t generation) {
    return (static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint64_t>(index + 1);
}
// Id 0 wraps round to a huge index, which is why callers also test for 0 and for the range before
// using it.
std::size_t IdIndex(std::uint64_t id) {
    return static_cast<std::size_t>((id & 0xffffffffu) - 1);
}
std::uint32_t IdGeneration(std::uint64_t id) {
    return static_cast<std::uint32_t>(id >> 32);
}

}  // namespace

// One slot: the generation rises with each new owner, and min and max are written only when the
// geometry has boxes. The bounds outlive the geometry on removal, which needs them to find the
// tiles to rebuild.
struct NavMesh::Surface {
    std::uint32_t generation = 0;
    bool alive = false;
    NavGeometry geometry;
    glm::vec3 min{0.0f}, max{0.0f};
};

struct NavMesh::Obstacle {
    std::uint32_t generation = 0;
    bool alive = false;
    bool addQueued = false;
    glm::vec3 center{0.0f}, halfExtents{0.0f};
    float yaw = 0.0f;
    std::vector<dtObstacleRef> refs;  // pieces now in the tile cache
};

// A queued request to the tile cache. An Add names the obstacle by id, not by pointer, since the
// vector may grow or the obstacle may die while the request waits; a Remove carries the piece's
// own reference and needs no obstacle.
struct NavMesh::Op {
    enum Kind { Add, Remove } kind;
    NavObstacleId id = 0;   // Add
    int nextPiece = 0;      // Add: pieces already submitted
    dtObstacleRef ref = 0;  // Remove
};

NavMesh::NavMesh(const NavBuildSettings& settings)
    : _settings(settings),
      _builder(settings, glm::vec3(0.0f)),
      _support(std::make_unique<NavTileCacheSupport>()),
      _tileCache(std::make_unique<dtTileCache>()),
      _filter(std::make_unique<dtQueryFilter>()) {
    // Rounded up to a power of two so that tile indices fill a whole number of bits.
    const int maxTiles = NextPow2(std::max(16, settings.maxTiles));
    const int tileBits = Log2(maxTiles);
    // 32-bit polygon refs: tile bits + polygon bits + at least 10 salt bits.
    const int polyBits = std::min(14, 22 - tileBits);

    dtTileCacheParams tcp{};
    // Tile cache, mesh and builder share the origin (0, 0, 0) and the tile size; if one differed,
    // the same tile coordinates would mean different places.
    tcp.orig[0] = tcp.orig[1] = tcp.orig[2] = 0.0f;
    tcp.cs = settings.cellSize;
    tcp.ch = settings.cellHeight;
    tcp.width = settings.tileSizeCells;
    tcp.height = settings.tileSizeCells;
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentMaxClimb;
    tcp.maxSimplificationError = settings.edgeMaxError;
    tcp.maxTiles = maxTiles;
    // Detour packs the obstacle's slot into 16 bits of its reference, hence the upper limit.
    tcp.maxObstacles = std::clamp(settings.maxObstacles, 1, 65535);
    if (dtStatusFailed(_tileCache->init(&tcp, &_support->Allocator(), &_support->Compressor(),
                                        &_support->MeshProcess())))
        throw std::runtime_error("NavMesh: tile cache initialisation failed");

    dtNavMeshParams nmp{};
    nmp.orig[0] = nmp.orig[1] = nmp.orig[2] = 0.0f;
    nmp.tileWidth = _builder.TileWorldSize();
    nmp.tileHeight = _builder.TileWorldSize();
    nmp.maxTiles = maxTiles;
    nmp.maxPolys = 1 << polyBits;
    _navMesh = dtAllocNavMesh();
    if (!_navMesh || dtStatusFailed(_navMesh->init(&nmp)))
        throw std::runtime_error("NavMesh: navigation mesh initialisation failed");
    _query = dtAllocNavMeshQuery();
    // 2048 is the size of the search node pool, which bounds how far one path search through this
    // query can spread.
    if (!_query || dtStatusFailed(_query->init(_navMesh, 2048)))
        throw std::runtime_error("NavMesh: query initialisation failed");
    // A polygon passes the filter only if it carries the walk flag; no flag shuts one out.
    _filter->setIncludeFlags(NavTileCacheSupport::WALK_FLAG);
    _filter->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    _tileCache.reset();
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_navMesh);
}

int NavMesh::SurfaceCount() const {
    return static_cast<int>(std::count_if(_surfaces.begin(), _surfaces.end(),
                                          [](const Surface& s) { return s.alive; }));
}

void NavMesh::TileRangeOf(const glm::vec3& min, const glm::vec3& max, glm::ivec2& tmin,
                          glm::ivec2& tmax) const {
    // Tiles are voxelised with a border beyond their edges, so geometry close to an edge also
    // shapes the neighbour. With a border of 5 cells of 0.2, a box ending 0.5 short of an edge
    // still brings in the next tile.
    const float border = static_cast<float>(_builder.BorderCells()) * _settings.cellSize;
    tmin = _builder.TileOf(min - glm::vec3(border, 0, border));
    tmax = _builder.TileOf(max + glm::vec3(border, 0, border));
}

NavSurfaceId NavMesh::AddSurface(const NavGeometry& geometry) {
    // Building is per tile: a surface wider than the mesh has tiles for would take hours.
    if (glm::vec3 min, max; geometry.Bounds(min, max)) {
        const double tile = static_cast<double>(_builder.TileWorldSize());
        // The 3 extra tiles per axis allow for partly covered tiles and the border: with tiles of
        // 10, a surface of 100 by 50 counts as 13 * 8 = 104.
        const double tiles = (static_cast<double>(max.x - min.x) / tile + 3.0) *
                             (static_cast<double>(max.z - min.z) / tile + 3.0);
        // Written as a negation so that NaN bounds are refused too. The throw comes before any
        // slot is touched, so a refused surface leaves the mesh as it was.
        if (!(tiles <= static_cast<double>(_settings.maxTiles)))
            throw std::length_error(
                Format("NavMesh: a surface of {0} by {1} world units needs more "
                       "than the mesh's {2} tiles",
                       max.x - min.x, max.z - min.z, _settings.maxTiles));
    }
    // The first dead slot is taken again before the list grows.
    std::size_t index = 0;
    while (index < _surfaces.size() && _surfaces[index].alive)
        ++index;
    if (index == _surfaces.size()) _surfaces.emplace_back();
    Surface& s = _surfaces[index];
    s.alive = true;
    ++s.generation;
    s.geometry = geometry;
    const NavSurfaceId id = MakeId(index, s.generation);
    // A surface without boxes still gets a valid id, but touches no tile.
    if (!geometry.Bounds(s.min, s.max)) return id;
    glm::ivec2 tmin, tmax;
    TileRangeOf(s.min, s.max, tmin, tmax);
    // The slot must be filled in by now, because the rebuild reads its geometry from _surfaces.
    RebuildTiles(tmin, tmax);
    return id;
}

void NavMesh::RemoveSurface(NavSurfaceId id) {
    const std::size_t index = IdIndex(id);
    if (id == 0 || index >= _surfaces.size()) return;
    Surface& s = _surfaces[index];
    if (!s.alive || s.generation != IdGeneration(id)) return;
    // Marked dead before the rebuild, which then leaves this surface out and keeps whatever others
    // put in the same tiles.
    s.alive = false;
    const bool hadGeometry = !s.geometry.boxes.empty();
    s.geometry = {};
    if (!hadGeometry) return;
    glm::ivec2 tmin, tmax;
    TileRangeOf(s.min, s.max, tmin, tmax);
    RebuildTiles(tmin, tmax);
}

// Both corners of the range are inclusive.
void NavMesh::RebuildTiles(const glm::ivec2& tmin, const glm::ivec2& tmax) {
    // Each tile is voxelised from the surfaces reaching into it, independently of the others, so
    // they are built side by side first and then put into the tile cache one by one in order:
    // the mesh, its tile slots and polygon numbers are the same on any number of threads.
    struct Rebuilt {
        int tx = 0, ty = 0;
        std::vector<NavTileLayerData> layers;
    };
    std::vector<Rebuilt> tiles;
    for (int ty = tmin.y; ty <= tmax.y; ++ty)
        for (int tx = tmin.x; tx <= tmax.x; ++tx)
            tiles.push_back({tx, ty, {}});
    // Runs on several threads at once: each job writes only its own entry of tiles, and neither
    // tiles nor _surfaces may change size until all jobs are done.
    auto build = [&](int job, int) {
        Rebuilt& tile = tiles[static_cast<std::size_t>(job)];
        glm::vec3 emin, emax;
        _builder.ExpandedTileBounds(tile.tx, tile.ty, emin, emax);
        std::vector<const NavGeometry*> geometries;
        // Overlap is tested in x and z only, since a tile covers its column at every height.
        for (const Surface& s : _surfaces)
            if (s.alive && s.min.x <= emax.x && s.max.x >= emin.x && s.min.z <= emax.z &&
                s.max.z >= emin.z)
                geometries.push_back(&s.geometry);
        tile.layers = _builder.Build(tile.tx, tile.ty, geometries, _support->Compressor());
    };
    // hardware_concurrency may return 0 when the count is unknown; the build then runs on this
    // thread.
    const int threads =
        std::min(_settings.buildThreads, static_cast<int>(std::thread::hardware_concurrency()));
    if (tiles.size() > 1 && threads > 1) {
        if (!_buildWorkers) _buildWorkers = std::make_unique<WorkerPool>(threads);
        _buildWorkers->Run(static_cast<int>(tiles.size()), build);
    } else {
        for (std::size_t i = 0; i < tiles.size(); ++i)
            build(static_cast<int>(i), 0);
    }

    constexpr int MAX_LAYERS = 32;
    for (Rebuilt& tile : tiles) {
        const int tx = tile.tx, ty = tile.ty;
        dtCompressedTileRef old[MAX_LAYERS];
        // The old layers must go first, because the tile cache refuses a tile whose place is still
        // taken.
        const int nold = _tileCache->getTilesAt(tx, ty, old, MAX_LAYERS);
        for (int i = 0; i < nold; ++i)
            _tileCache->removeTile(old[i], nullptr, nullptr);
        const dtMeshTile* meshTiles[MAX_LAYERS];
        const int nmesh = _navMesh->getTilesAt(tx, ty, meshTiles, MAX_LAYERS);
        // References are gathered before the first removal, as removing a tile clears the slot its
        // pointer shows. Mesh tiles are removed here and not left to the build below, which would
        // miss layers that no longer exist.
        std::vector<dtTileRef> meshRefs;
        for (int i = 0; i < nmesh; ++i)
            meshRefs.push_back(_navMesh->getTileRef(meshTiles[i]));
        for (dtTileRef ref : meshRefs)
            _navMesh->removeTile(ref, nullptr, nullptr);

        for (NavTileLayerData& layer : tile.layers) {
            // The flag hands the data to the tile cache, which frees it with the tile. When adding
            // fails, ownership stays here, hence the dtFree.
            if (dtStatusFailed(_tileCache->addTile(layer.data, layer.size,
                                                   DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                dtFree(layer.data);
                if (!_outOfTilesReported)
                    Log::Error(
                        Format("[NavMesh] no room for tile ({0}, {1}): raise maxTiles", tx, ty));
                _outOfTilesReported = true;
            }
        }
        // A column without layers is left empty in both the cache and the mesh.
        if (!tile.layers.empty()) _tileCache->buildNavMeshTilesAt(tx, ty, _navMesh);
    }
    ++_revision;

    // Carving lives in the tiles: obstacles over rebuilt tiles are carved again.
    const float tw = _builder.TileWorldSize();
    for (std::size_t i = 0; i < _obstacles.size(); ++i) {
        Obstacle& ob = _obstacles[i];
        if (!ob.alive) continue;
        // 1.42 is just over the square root of 2, so the radius covers the box at any yaw: half
        // extents 2 and 1 give 2.84 plus the agent radius.
        const float r =
            1.42f * std::max(ob.halfExtents.x, ob.halfExtents.z) + _settings.agentRadius;
        const glm::ivec2 a = _builder.TileOf(ob.center - glm::vec3(r + tw, 0, r + tw));
        const glm::ivec2 b = _builder.TileOf(ob.center + glm::vec3(r + tw, 0, r + tw));
        if (b.x < tmin.x || a.x > tmax.x || b.y < tmin.y || a.y > tmax.y) continue;
        // This only queues the work, so existing obstacles are missing from the rebuilt tiles
        // until the next Update or Flush.
        SetObstacle(MakeId(i, ob.generation), ob.center, ob.halfExtents, ob.yaw);
    }
}

int NavMesh::TileCount() const {
    int n = 0;
    const dtNavMesh& nav = *_navMesh;
    // Detour keeps a fixed array of slots; one without a header holds no tile.
    for (int i = 0; i < nav.getMaxTiles(); ++i)
        if (const dtMeshTile* t = nav.getTile(i); t && t->header) ++n;
    return n;
}

// Gives null for 0, an unknown slot, a removed obstacle or an older generation. The pointer lasts
// only until AddObstacle grows the vector.
NavMesh::Obstacle* NavMesh::FindObstacle(NavObstacleId id) {
    const std::size_t index = IdIndex(id);
    if (id == 0 || index >= _obstacles.size()) return nullptr;
    Obstacle& ob = _obstacles[index];
    return ob.alive && ob.generation == IdGeneration(id) ? &ob : nullptr;
}

NavObstacleId NavMesh::AddObstacle(const glm::vec3& center, const glm::vec3& halfExtents,
                                   float yawRadians) {
    std::size_t index = 0;
    // A slot is free only when its obstacle is dead and none of its pieces are still listed, so no
    // reference is lost.
    while (index < _obstacles.size() &&
           (_obstacles[index].alive || !_obstacles[index].refs.empty()))
        ++index;
    if (index == _obstacles.size()) _obstacles.emplace_back();
    Obstacle& ob = _obstacles[index];
    ob.alive = true;
    ++ob.generation;
    ob.center = center;
    ob.halfExtents = glm::abs(halfExtents);
    ob.yaw = yawRadians;
    ob.addQueued = true;
    const NavObstacleId id = MakeId(index, ob.generation);
    _ops.push_back({Op::Add, id, 0, 0});
    return id;
}

// Moves ownership of the pieces from the obstacle to the queue; does nothing if none have been
// submitted.
void NavMesh::QueueRemoveRefs(Obstacle& ob) {
    for (dtObstacleRef ref : ob.refs)
        _ops.push_back({Op::Remove, 0, 0, ref});
    ob.refs.clear();
}

void NavMesh::SetObstacle(NavObstacleId id, const glm::vec3& center, const glm::vec3& halfExtents,
                          float yawRadians) {
    Obstacle* ob = FindObstacle(id);
    if (!ob) return;
    ob->center = center;
    ob->halfExtents = glm::abs(halfExtents);
    ob->yaw = yawRadians;
    // The tile cache cannot reshape an obstacle: its pieces go and new ones come.
    QueueRemoveRefs(*ob);
    // The flag keeps a second Add out of the queue. An Add whose turn has not come reads the
    // stored shape then, so ten moves between two updates cost one carving.
    if (!ob->addQueued) {
        ob->addQueued = true;
        _ops.push_back({Op::Add, id, 0, 0});
    }
}

void NavMesh::RemoveObstacle(NavObstacleId id) {
    Obstacle* ob = FindObstacle(id);
    if (!ob) return;
    QueueRemoveRefs(*ob);
    // An Add still waiting is not searched for; SubmitOps drops it when the id no longer finds a
    // live obstacle.
    ob->alive = false;
    ob->addQueued = false;
}

// Returns false when the tile cache's request buffer is full. The request at the front then stays
// there, and the caller must run the cache's update before trying again.
bool NavMesh::SubmitOps() {
    // The tile cache holds 64 requests between updates; the rest wait here, in order.
    while (!_ops.empty()) {
        Op& op = _ops.front();
        if (op.kind == Op::Remove) {
            const dtStatus st = _tileCache->removeObstacle(op.ref);
            if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) return false;
            _ops.pop_front();
            continue;
        }
        Obstacle* ob = FindObstacle(op.id);
        if (!ob || !ob->addQueued) {
            _ops.pop_front();
            continue;
        }
        // A tile-cache obstacle only carves the first 8 tiles it touches: cut big boxes into
        // pieces no wider than a tile (less the border) so each touches at most 2x2 tiles.
        const float grow = _settings.agentRadius;
        // Half the climb is added to the half height and the centre is lowered by as much below,
        // so the top stays put and the bottom drops by the full climb: a box from 0 to 2 with
        // climb 0.4 carves from -0.4 to 2.
        const glm::vec3 he(ob->halfExtents.x + grow,
                           ob->halfExtents.y + _settings.agentMaxClimb * 0.5f,
                           ob->halfExtents.z + grow);
        const float usable = _builder.TileWorldSize() -
                             2.0f * static_cast<float>(_builder.BorderCells()) * _settings.cellSize;
        // A square piece turned by 45 degrees spans 2.83 times its half side, so dividing by 2.9
        // keeps it within the usable width at any yaw. With 8.7 usable, the limit is 3 and a half
        // extent of 7 is cut into 3. The floor of 0.5 keeps tiny tiles from causing endless
        // pieces.
        const float maxHalf = std::max(0.5f, usable / 2.9f);
        const int nx = std::max(1, static_cast<int>(std::ceil(he.x / maxHalf)));
        const int nz = std::max(1, static_cast<int>(std::ceil(he.z / maxHalf)));
        const glm::vec3 piece(he.x / static_cast<float>(nx), he.y, he.z / static_cast<float>(nz));
        const float c = std::cos(ob->yaw), s = std::sin(ob->yaw);
        // The counter lives in the queued request, so a full buffer resumes at the refused piece
        // instead of submitting earlier ones twice.
        for (; op.nextPiece < nx * nz; ++op.nextPiece) {
            const int ix = op.nextPiece % nx, iz = op.nextPiece / nx;
            // Piece centres along the box's own axis: half extent 6 in 3 pieces gives -4, 0 and 4.
            const float lx = -he.x + piece.x * static_cast<float>(2 * ix + 1);
            const float lz = -he.z + piece.z * static_cast<float>(2 * iz + 1);
            // Yaw turns +x towards -z when seen from above in this y-up, z-forward frame.
            const float pc[3] = {ob->center.x + c * lx + s * lz,
                                 ob->center.y - _settings.agentMaxClimb * 0.5f,
                                 ob->center.z - s * lx + c * lz};
            const float ph[3] = {piece.x, piece.y, piece.z};
            dtObstacleRef ref = 0;
            const dtStatus st = _tileCache->addBoxObstacle(pc, ph, ob->yaw, &ref);
            if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) return false;
            // Any failure other than a full buffer skips this piece, and the loop still tries the
            // rest; the message is logged once per mesh.
            if (dtStatusFailed(st)) {
                if (!_outOfObstaclesReported)
                    Log::Error("[NavMesh] obstacle limit reached: raise maxObstacles");
                _outOfObstaclesReported = true;
                continue;
            }
            ob->refs.push_back(ref);
        }
        ob->addQueued = false;
        _ops.pop_front();
    }
    return true;
}

// Alternates between handing over requests and letting the tile cache work. One update call
// rebuilds at most one tile, so counting calls limits the tiles; a limit of 0 or less means run
// until done.
void NavMesh::Pump(int maxRebuilds) {
    if (_ops.empty() && _tileCacheUpToDate) return;
    int rebuilds = 0;
    while (true) {
        // The result can be ignored: requests that did not fit are still in _ops, which the exit
        // test below checks.
        SubmitOps();
        bool upToDate = false;
        _tileCache->update(0.0f, _navMesh, &upToDate);
        ++rebuilds;
        _tileCacheUpToDate = upToDate;
        // Both are needed: the cache may be idle while requests still wait here.
        if (upToDate && _ops.empty()) break;
        if (maxRebuilds > 0 && rebuilds >= maxRebuilds) break;
    }
    ++_revision;
}

void NavMesh::Update() {
    // At least 1, because a setting of 0 would mean no limit to Pump.
    Pump(std::max(1, _settings.tileRebuildsPerUpdate));
}
void NavMesh::Flush() {
    Pump(0);
}

bool NavMesh::IsUpToDate() const {
    return _ops.empty() && _tileCacheUpToDate;
}

dtPolyRef NavMesh::FindNearestPoly(const glm::vec3& point, const glm::vec3& halfExtents,
                                   glm::vec3* nearest) const {
    // Stays 0 if the query fails or finds nothing, and nearest is then left untouched.
    dtPolyRef ref = 0;
    float pt[3];
    _query->findNearestPoly(&point.x, &halfExtents.x, _filter.get(), &ref, pt);
    if (ref && nearest) *nearest = glm::vec3(pt[0], pt[1], pt[2]);
    return ref;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) const {
    // The negated test turns away NaN as well as negative distances.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    glm::vec3 nearest;
    // Keeps the search box from being flat when the distance is 0.
    const float e = std::max(maxDistance, 1e-3f);
    if (!FindNearestPoly(point, glm::vec3(e), &nearest)) return std::nullopt;
    // The search box reaches further at its corners than the sphere asked for: with distance 1, a
    // corner is 1.73 away.
    if (glm::distance(nearest, point) > maxDistance) return std::nullopt;
    return nearest;
}

}  // namespace Engine
