/*
 * Owns the list of live units and answers nearest-foe queries from a per-team hash grid built out
 * of it. Create adds a unit, while a death, Forget or ClearAll takes it out; each of these marks
 * the grid stale, and the next grid search rebuilds it. The list and the grid hold plain pointers,
 * so a unit must leave the list before its object goes away.
 */
#include "game/Core/Units/UnitFactory.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Core {

UnitFactory::UnitFactory() {
    _diedToken = UnitBehaviour::OnDied.Add(
        [this](UnitBehaviour& unit, bool bomb) { HandleDeath(unit, bomb); });
}

// The handler captures this factory, so it must leave the static event before the factory is gone.
// Units that outlive the factory lose their registration pointer to it.
UnitFactory::~UnitFactory() {
    UnitBehaviour::OnDied.Remove(_diedToken);
    for (UnitBehaviour* unit : _units)
        unit->_registeredIn = nullptr;
}

UnitBehaviour& UnitFactory::Create(const UnitBehaviour& unitTemplate, const glm::vec3& position,
                                   Team team, int level, int winsInARow) {
    UnitBehaviour& unit = Engine::Instantiate(unitTemplate, position, glm::quat(1, 0, 0, 0));
    unit.Init(*this, team, level, winsInARow);
    // The counter is never reset, so order numbers stay unique and rise in the same order as
    // _units, even after ClearAll.
    unit._registryOrder = _nextOrder++;
    unit._registeredIn = this;
    _units.push_back(&unit);
    _indexDirty = true;
    // Passes on the current freeze setting, so a unit created during a freeze is frozen as well.
    unit.Freeze(_freeze);
    return unit;
}

void UnitFactory::ClearAll() {
    // The registry is emptied and each unit detached before its Remove, so an Unregister call for
    // one of these units finds nothing to erase.
    std::vector<UnitBehaviour*> units = _units;
    _units.clear();
    _indexDirty = true;
    for (UnitBehaviour* unit : units) {
        unit->_registeredIn = nullptr;
        unit->Remove();
    }
}

void UnitFactory::FreezeAll(bool freeze) {
    _freeze = freeze;
    for (UnitBehaviour* unit : std::vector<UnitBehaviour*>(_units))
        unit->Freeze(freeze);
}

void UnitFactory::KillAllUnits() {
    // A copy: each death shrinks the registry.
    std::vector<UnitBehaviour*> units = _units;
    // Runs from the newest unit to the oldest. The test comes before the decrement, so the
    // unsigned index ends cleanly at 0 and an empty list is skipped.
    for (std::size_t i = units.size(); i-- > 0;)
        units[i]->DieFromBomb();
}

void UnitFactory::HandleDeath(UnitBehaviour& unit, bool) {
    Unregister(unit);
}

void UnitFactory::Forget(UnitBehaviour& unit) {
    Unregister(unit);
}

// Does nothing for a unit that is not in this registry. OnDied is shared by all units, so a death
// can concern a unit this factory does not hold, and a repeated call is harmless.
void UnitFactory::Unregister(UnitBehaviour& unit) {
    auto it = std::find(_units.begin(), _units.end(), &unit);
    if (it == _units.end()) return;
    _units.erase(it);
    unit._registeredIn = nullptr;
    _indexDirty = true;
}

std::int64_t UnitFactory::CellKey(int cx, int cz) {
    // The cast to unsigned stops a negative cz from spreading its sign bits over the half that
    // holds cx: cx 1 and cz -1 give 0x1FFFFFFFF.
    return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cz);
}

void UnitFactory::RebuildIndexIfStale() {
    std::uint64_t frame = Engine::Time::FrameCount();
    if (!_indexDirty && _indexFrame == frame) return;
    // Locations chain on along the road for ever: a cell left empty since the last rebuild is
    // dropped, so the index holds only the cells near the battle.
    for (auto& grid : _cells) {
        for (auto it = grid.begin(); it != grid.end();) {
            if (it->second.empty()) {
                it = grid.erase(it);
            } else {
                // Clearing keeps the vector's storage for reuse. If no unit refills the cell
                // below, the next rebuild erases it.
                it->second.clear();
                ++it;
            }
        }
    }
    for (UnitBehaviour* unit : _units) {
        glm::vec3 p = unit->Position();
        // Floor, not truncation, keeps cells equal in size across zero: x = -0.5 falls in cell -1
        // and x = 0.5 in cell 0.
        int cx = static_cast<int>(std::floor(p.x / CELL_SIZE));
        int cz = static_cast<int>(std::floor(p.z / CELL_SIZE));
        _cells[static_cast<int>(unit->Team())][CellKey(cx, cz)].push_back(
            {unit, unit->RegistryOrder()});
    }
    _indexFrame = frame;
    _indexDirty = false;
}

UnitBehaviour* UnitFactory::FindNearestFoe(const UnitBehaviour& unit, float range) {
    if (!(range > 0.0f)) return nullptr;
    if (_searchByScan) return FindNearestFoeByScan(unit, range);
    RebuildIndexIfStale();
    // Picks the other team's grid, which requires Player and Enemy to have the values 0 and 1 that
    // the rebuild uses as indices.
    const auto& grid = _cells[unit.Team() == Team::Player ? 1 : 0];
    glm::vec3 p = unit.Position();
    // The margin only widens the choice of cells; the range test below uses current positions.
    // With x = 1 and range 6 the reach is 7, so cells -2 to 2 are visited.
    float reach = range + CELL_MARGIN;
    int x0 = static_cast<int>(std::floor((p.x - reach) / CELL_SIZE));
    int x1 = static_cast<int>(std::floor((p.x + reach) / CELL_SIZE));
    int z0 = static_cast<int>(std::floor((p.z - reach) / CELL_SIZE));
    int z1 = static_cast<int>(std::floor((p.z + reach) / CELL_SIZE));
    UnitBehaviour* best = nullptr;
    float bestDistance = 0.0f;
    std::uint64_t bestOrder = 0;
    for (int cx = x0; cx <= x1; ++cx) {
        for (int cz = z0; cz <= z1; ++cz) {
            auto it = grid.find(CellKey(cx, cz));
            if (it == grid.end()) continue;
            for (const Entry& entry : it->second) {
                float d = glm::distance(p, entry.unit->Position());
                if (!(d < range)) continue;
                // Cells are visited by place, not by registration, so equal distances need the
                // order number to give the same winner as the scan.
                if (!best || d < bestDistance || (d == bestDistance && entry.order < bestOrder)) {
                    best = entry.unit;
                    bestDistance = d;
                    bestOrder = entry.order;
                }
            }
        }
    }
    return best;
}

// Walks the list in registration order, so the strict comparison alone leaves a tie with the
// earlier unit.
UnitBehaviour* UnitFactory::FindNearestFoeByScan(const UnitBehaviour& unit, float range) const {
    glm::vec3 p = unit.Position();
    UnitBehaviour* best = nullptr;
    float bestDistance = 0.0f;
    for (UnitBehaviour* other : _units) {
        if (!Teams::IsEnemy(unit.Team(), other->Team())) continue;
        float d = glm::distance(p, other->Position());
        if (d < range && (!best || d < bestDistance)) {
            best = other;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace Korvane::Core
