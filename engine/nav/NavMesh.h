#pragma once
// The world's tiled navigation mesh: surfaces add and remove tiles, box obstacles carve it.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavTileBuilder.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;
typedef unsigned int dtPolyRef;
typedef unsigned int dtObstacleRef;

namespace Engine {

class NavTileCacheSupport;
class WorkerPool;

/// Names a surface or an obstacle: slot index and generation; 0 is never valid.
using NavSurfaceId = std::uint64_t;
using NavObstacleId = std::uint64_t;

class NavMesh {
public:
    explicit NavMesh(const NavBuildSettings& settings = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavBuildSettings& Settings() const { return _settings; }

    /// Adds walkable geometry (world space) and rebuilds the tiles it touches at once.
    NavSurfaceId AddSurface(const NavGeometry& worldGeometry);
    /// Takes a surface's geometry out again; its tiles are rebuilt from what remains.
    void RemoveSurface(NavSurfaceId id);
    int SurfaceCount() const;

    /// A box turned by `yawRadians` about y, carved out grown by the agent radius. Obstacle
    /// changes are queued and take effect in Update.
    NavObstacleId AddObstacle(const glm::vec3& center, const glm::vec3& halfExtents,
                              float yawRadians);
    /// New shape for an obstacle (resize or move).
    void SetObstacle(NavObstacleId id, const glm::vec3& center, const glm::vec3& halfExtents,
                     float yawRadians);
    void RemoveObstacle(NavObstacleId id);

    /// Applies queued obstacle changes, rebuilding at most Settings().tileRebuildsPerUpdate
    /// tiles; the rest continue in the next call.
    void Update();
    /// Applies every queued change now, however many tiles it takes.
    void Flush();
    bool IsUpToDate() const;

    /// The walkable point nearest to `point` within `maxDistance` (3D), if any.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
    /// The polygon nearest to `point` within a box of `halfExtents`; 0 when none.
    dtPolyRef FindNearestPoly(const glm::vec3& point, const glm::vec3& halfExtents,
                              glm::vec3* nearest = nullptr) const;

    dtNavMesh& Detour() const { return *_navMesh; }
    /// A query object for short, synchronous look-ups on the main thread.
    dtNavMeshQuery& Query() const { return *_query; }
    const dtQueryFilter& Filter() const { return *_filter; }
    /// Navigation-mesh tiles present (all layers).
    int TileCount() const;
    /// Grows whenever tiles are rebuilt, so callers can tell when paths may be stale.
    std::uint64_t Revision() const { return _revision; }

private:
    struct Surface;
    struct Obstacle;
    struct Op;

    void RebuildTiles(const glm::ivec2& min, const glm::ivec2& max);
    void TileRangeOf(const glm::vec3& min, const glm::vec3& max, glm::ivec2& tmin,
                     glm::ivec2& tmax) const;
    Obstacle* FindObstacle(NavObstacleId id);
    void QueueRemoveRefs(Obstacle& ob);
    bool SubmitOps();
    void Pump(int maxRebuilds);

    NavBuildSettings _settings;
    NavTileBuilder _builder;
    std::unique_ptr<WorkerPool> _buildWorkers;  // made on the first rebuild of several tiles
    std::unique_ptr<NavTileCacheSupport> _support;
    std::unique_ptr<dtTileCache> _tileCache;
    dtNavMesh* _navMesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    std::vector<Surface> _surfaces;
    std::vector<Obstacle> _obstacles;
    std::deque<Op> _ops;
    std::uint64_t _revision = 0;
    bool _outOfObstaclesReported = false;
    bool _outOfTilesReported = false;
    bool _tileCacheUpToDate = true;
};

}  // namespace Engine
