#pragma once
// The registry of the scene's live units: creates them, freezes, clears and bombs them, and
// finds each unit's nearest foe through a grid of the field.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "game/Core/Level/Teams.h"

namespace Korvane::Core {

class UnitBehaviour;

class UnitFactory {
public:
    UnitFactory();
    ~UnitFactory();
    UnitFactory(const UnitFactory&) = delete;
    UnitFactory& operator=(const UnitFactory&) = delete;

    /// Copies `unitTemplate` at `position` (no rotation), registers it and applies the freeze.
    UnitBehaviour& Create(const UnitBehaviour& unitTemplate, const glm::vec3& position, Team team,
                          int level, int winsInARow);
    /// Removes every registered unit (OnRemoved, never OnDied) and empties the registry.
    void ClearAll();
    void FreezeAll(bool freeze);
    /// Kills every registered unit as by the bomb; units not yet activated survive.
    void KillAllUnits();

    /// Registered units in registration order.
    const std::vector<UnitBehaviour*>& Units() const { return _units; }
    bool IsFrozen() const { return _freeze; }

    /// The nearest unit of the other team strictly within `range` of `unit`; ties go to the one
    /// registered first. Same result as a scan of the registry, found through the grid.
    UnitBehaviour* FindNearestFoe(const UnitBehaviour& unit, float range);
    /// Grid cells the search index holds (both teams); cells left empty are dropped.
    std::size_t IndexCellCount() const { return _cells[0].size() + _cells[1].size(); }
    /// The same by scanning the whole registry (reference and benchmark baseline).
    UnitBehaviour* FindNearestFoeByScan(const UnitBehaviour& unit, float range) const;

    /// Answers FindNearestFoe by scanning instead of the grid (the benchmark's baseline).
    void SetSearchByScan(bool scan) { _searchByScan = scan; }

    /// Called by a unit whose object is destroyed while still registered.
    void Forget(UnitBehaviour& unit);

private:
    struct Entry {
        UnitBehaviour* unit;
        std::uint64_t order;
    };
    void HandleDeath(UnitBehaviour& unit, bool isKilledByBomb);
    void Unregister(UnitBehaviour& unit);
    void RebuildIndexIfStale();
    static std::int64_t CellKey(int cx, int cz);

    std::vector<UnitBehaviour*> _units;
    bool _freeze = false;
    std::uint64_t _nextOrder = 1;
    Engine::EventToken _diedToken;

    // Grid over the ground plane, one per team, rebuilt once per frame or after a change.
    static constexpr float CELL_SIZE = 4.0f;
    static constexpr float CELL_MARGIN = 1.0f;  // covers moves between rebuild and query
    std::unordered_map<std::int64_t, std::vector<Entry>> _cells[2];
    std::uint64_t _indexFrame = ~0ull;
    bool _indexDirty = true;
    bool _searchByScan = false;
};

}  // namespace Korvane::Core
