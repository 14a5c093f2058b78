#pragma once
// The threads the navigation step shares out its agents on, each with its own Detour query.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/nav/NavCorridorMover.h"
#include "engine/nav/NavOrcaSolver.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace Engine {

/// What one worker needs of its own: a query (Detour's queries keep search state), an avoidance
/// solver and a corridor mover.
struct NavWorkerContext {
    explicit NavWorkerContext(const dtNavMesh& nav);
    ~NavWorkerContext();
    NavWorkerContext(const NavWorkerContext&) = delete;
    NavWorkerContext& operator=(const NavWorkerContext&) = delete;

    dtNavMeshQuery* query = nullptr;
    NavOrcaSolver solver;
    NavCorridorMover mover;
};

/// `ForEach(count, fn)` calls `fn(i, context)` for every index in [0, count), in fixed blocks
/// of indices on the worker threads; on one thread it is a plain loop on the caller. Which
/// worker takes which block varies, so `fn` must write only what belongs to index i for the
/// results not to depend on the thread count.
class NavWorkers {
public:
    static constexpr std::size_t BLOCK = 128;
    /// The corridors' path capacity, for the movers' buffers.
    static constexpr int CORRIDOR_POLYS = 256;

    NavWorkers(const dtNavMesh& nav, int threads);
    ~NavWorkers();
    NavWorkers(const NavWorkers&) = delete;
    NavWorkers& operator=(const NavWorkers&) = delete;

    /// Clamped to at least 1 (and to 1 where there are no threads).
    void SetThreads(int threads);
    int Threads() const { return _pool.Threads(); }
    /// The caller's context (worker 0), for work done outside ForEach.
    NavWorkerContext& Main() { return *_contexts.front(); }

    template <typename Fn>
    void ForEach(std::size_t count, Fn&& fn);

private:
    const dtNavMesh& _nav;
    WorkerPool _pool;
    std::vector<std::unique_ptr<NavWorkerContext>> _contexts;
};

template <typename Fn>
void NavWorkers::ForEach(std::size_t count, Fn&& fn) {
    if (count == 0) return;
    const int blocks = static_cast<int>((count + BLOCK - 1) / BLOCK);
    if (blocks == 1 || Threads() == 1) {
        NavWorkerContext& c = Main();
        for (std::size_t i = 0; i < count; ++i)
            fn(i, c);
        return;
    }
    _pool.Run(blocks, [&](int block, int worker) {
        NavWorkerContext& c = *_contexts[static_cast<std::size_t>(worker)];
        const std::size_t begin = static_cast<std::size_t>(block) * BLOCK;
        const std::size_t end = std::min(count, begin + BLOCK);
        for (std::size_t i = begin; i < end; ++i)
            fn(i, c);
    });
}

}  // namespace Engine
