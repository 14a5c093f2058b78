/*
 * Gives each worker of the pool its own Detour query and corridor mover, in a list indexed by
 * worker number that grows with the thread count and keeps its spare contexts when that falls.
 */
#include "engine/nav/NavWorkers.h"

#include <DetourNavMeshQuery.h>

#include <new>

namespace Engine {

NavWorkerContext::NavWorkerContext(const dtNavMesh& nav) : mover(NavWorkers::CORRIDOR_POLYS) {
    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(&nav, 512))) {
        // A constructor that throws gets no destructor call, so the query is freed here.
        dtFreeNavMeshQuery(query);
        throw std::bad_alloc();
    }
}

NavWorkerContext::~NavWorkerContext() {
    dtFreeNavMeshQuery(query);
}

NavWorkers::NavWorkers(const dtNavMesh& nav, int threads) : _nav(nav) {
    _contexts.push_back(std::make_unique<NavWorkerContext>(nav));
    SetThreads(threads);
}

NavWorkers::~NavWorkers() = default;

void NavWorkers::SetThreads(int threads) {
    _pool.SetThreads(threads);
    while (static_cast<int>(_contexts.size()) < _pool.Threads())
        _contexts.push_back(std::make_unique<NavWorkerContext>(_nav));
}

}  // namespace Engine
