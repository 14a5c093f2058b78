#pragma once
// Path searches shared out over frames by a node budget, first come first served.

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

class dtNavMeshQuery;
typedef unsigned int dtPolyRef;

namespace Engine {

class NavMesh;

class NavPathQueue {
public:
    /// A finished search: polygons from the start to the end (or as near as it got).
    struct Result {
        std::uint64_t key;
        const dtPolyRef* path;
        int count;
        /// The reachable point nearest to the requested end.
        glm::vec3 target;
        dtPolyRef targetRef;
        bool partial;
    };
    /// Sliced: Detour's sliced A* (dtCrowd's path queue), cut off by the budget and resumed in
    /// the next Update. Whole: Detour's findPath in one go, as a hand-written corridor walker
    /// plans (it keeps a search node per polygon and tile side entered from, so its paths across
    /// tile borders differ from the sliced search's); it may take one search past the budget.
    enum class Search { Sliced, Whole };
    /// Fills the start of a search when it begins (the agent may have moved since asking).
    using StartProvider = std::function<bool(std::uint64_t key, dtPolyRef& ref, glm::vec3& pos)>;

    /// `maxPath` polygons per path; `maxNodes` bounds one search's open list.
    NavPathQueue(const NavMesh& mesh, int maxPath = 256, int maxNodes = 8192);
    ~NavPathQueue();
    NavPathQueue(const NavPathQueue&) = delete;
    NavPathQueue& operator=(const NavPathQueue&) = delete;

    /// Asks for a path to `end` for `key`; replaces the key's earlier request.
    void Request(std::uint64_t key, dtPolyRef endRef, const glm::vec3& end,
                 Search search = Search::Sliced);
    void Cancel(std::uint64_t key);
    bool IsPending(std::uint64_t key) const { return _pending.count(key) != 0; }
    std::size_t PendingCount() const { return _pending.size(); }

    /// Searches for at most `nodeBudget` node expansions (a search never stops for lack of
    /// requests slots; one cut off by the budget goes on in the next call). A whole search counts
    /// the nodes it visited.
    void Update(int nodeBudget, const StartProvider& start,
                const std::function<void(const Result&)>& done);

private:
    struct Entry {
        dtPolyRef endRef;
        glm::vec3 end;
        std::uint64_t serial;
        Search search;
    };
    /// Hands the path in `_path` to `done`, aimed at the reachable point nearest the end.
    void Finish(std::uint64_t key, const Entry& entry, int count,
                const std::function<void(const Result&)>& done);
    const NavMesh& _mesh;
    dtNavMeshQuery* _query = nullptr;
    int _maxPath;
    std::vector<dtPolyRef> _path;
    std::deque<std::pair<std::uint64_t, std::uint64_t>> _order;  // key, serial
    std::unordered_map<std::uint64_t, Entry> _pending;
    std::uint64_t _nextSerial = 1;
    // The search in progress, if any.
    bool _searching = false;
    std::uint64_t _searchKey = 0, _searchSerial = 0;
};

}  // namespace Engine
