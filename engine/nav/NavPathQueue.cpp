/*
 * Answers path requests in order while spending a limited number of search nodes per Update.
 * Request stores one goal per key in _pending and a (key, serial) ticket in _order; Update takes
 * tickets from the front, searches, and Finish passes the path to the callback. A sliced search
 * can stretch over several Update calls and keeps its state in _query, so no other search may
 * start until it ends or is dropped. Requests whose search fails are dropped without a callback.
 */
#include "engine/nav/NavPathQueue.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>

#include <algorithm>
#include <stdexcept>

#include "engine/nav/NavMesh.h"

namespace Engine {

NavPathQueue::NavPathQueue(const NavMesh& mesh, int maxPath, int maxNodes)
    : _mesh(mesh), _maxPath(maxPath), _path(static_cast<std::size_t>(maxPath)) {
    _query = dtAllocNavMeshQuery();
    if (!_query || dtStatusFailed(_query->init(&mesh.Detour(), maxNodes)))
        throw std::runtime_error("NavPathQueue: query initialisation failed");
}

NavPathQueue::~NavPathQueue() {
    dtFreeNavMeshQuery(_query);
}

void NavPathQueue::Request(std::uint64_t key, dtPolyRef endRef, const glm::vec3& end,
                           Search search) {
    const std::uint64_t serial = _nextSerial++;
    auto it = _pending.find(key);
    if (it != _pending.end()) {
        // Keep the place in the line: only the goal changes.
        it->second.endRef = endRef;
        it->second.end = end;
        it->second.search = search;
        // The running search has already used up its ticket, so a new one goes in front; without
        // it the entry would stay pending and never be searched.
        if (_searching && _searchKey == key) {
            _searching = false;  // restart at the head of the line with the new goal
            _order.emplace_front(key, it->second.serial);
        }
        return;
    }
    _pending.emplace(key, Entry{endRef, end, serial, search});
    _order.emplace_back(key, serial);
}

// The ticket stays in _order and is skipped later. A new request for the same key gets a new
// serial, so the old ticket cannot stand in for it.
void NavPathQueue::Cancel(std::uint64_t key) {
    _pending.erase(key);
    if (_searching && _searchKey == key) _searching = false;
}

void NavPathQueue::Update(int nodeBudget, const StartProvider& start,
                          const std::function<void(const Result&)>& done) {
    const dtQueryFilter& filter = _mesh.Filter();
    while (nodeBudget > 0 && (_searching || !_order.empty())) {
        if (!_searching) {
            auto [key, serial] = _order.front();
            _order.pop_front();
            auto it = _pending.find(key);
            if (it == _pending.end() || it->second.serial != serial) continue;  // cancelled
            dtPolyRef startRef = 0;
            glm::vec3 startPos;
            if (!start(key, startRef, startPos) || !startRef) {
                _pending.erase(it);  // the agent is gone or off the mesh; it asks again later
                continue;
            }
            Entry& e = it->second;
            // The goal's polygon may have been rebuilt while the request waited.
            if (!_mesh.Detour().isValidPolyRef(e.endRef))
                e.endRef = _mesh.FindNearestPoly(e.end, glm::vec3(2.0f, 4.0f, 2.0f));
            if (e.search == Search::Whole) {
                int count = 0;
                const dtStatus found = _query->findPath(startRef, e.endRef, &startPos.x, &e.end.x,
                                                        &filter, _path.data(), &count, _maxPath);
                // A whole search cannot be cut short, so it may overdraw: with 100 left and 300
                // nodes used, the budget ends at -200 and the loop stops.
                nodeBudget -= std::max(1, _query->getNodePool()->getNodeCount());
                // Copied because erasing ends the life of e. The entry goes before the callback,
                // so a request made from there for the same key is a new one.
                const Entry entry = e;
                _pending.erase(it);
                if (dtStatusSucceed(found)) Finish(key, entry, count, done);
                continue;
            }
            if (dtStatusFailed(_query->initSlicedFindPath(startRef, e.endRef, &startPos.x, &e.end.x,
                                                          &filter))) {
                _pending.erase(it);
                continue;
            }
            _searching = true;
            _searchKey = key;
            _searchSerial = serial;
        }
        int iterations = 0;
        dtStatus status = _query->updateSlicedFindPath(nodeBudget, &iterations);
        // Charging at least 1 makes the loop end even if a slice reports no iterations.
        nodeBudget -= std::max(1, iterations);
        if (dtStatusInProgress(status)) continue;

        _searching = false;
        // Looked up afresh, since the search may have begun in an earlier call.
        auto it = _pending.find(_searchKey);
        if (it == _pending.end() || it->second.serial != _searchSerial) continue;
        const Entry entry = it->second;
        _pending.erase(it);
        int count = 0;
        status = _query->finalizeSlicedFindPath(_path.data(), &count, _maxPath);
        if (dtStatusSucceed(status)) Finish(_searchKey, entry, count, done);
    }
}

void NavPathQueue::Finish(std::uint64_t key, const Entry& entry, int count,
                          const std::function<void(const Result&)>& done) {
    if (count == 0) return;
    // The path points into the shared _path buffer, which the next search overwrites, so the
    // callback must copy what it wants to keep.
    Result r{key, _path.data(), count, entry.end, entry.endRef, false};
    if (_path[static_cast<std::size_t>(count - 1)] != entry.endRef) {
        // Out of nodes, path too long, or unreachable: aim at the nearest reachable point.
        r.partial = true;
        // The path's last polygon becomes the goal; if no closest point is found on it, the target
        // stays at the requested end.
        r.targetRef = _path[static_cast<std::size_t>(count - 1)];
        float closest[3];
        if (dtStatusSucceed(
                _query->closestPointOnPoly(r.targetRef, &entry.end.x, closest, nullptr)))
            r.target = glm::vec3(closest[0], closest[1], closest[2]);
    }
    done(r);
}

}  // namespace Engine
