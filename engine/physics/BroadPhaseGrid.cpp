/*
 * Finds overlapping bounds by filing each box under every x-z cell it covers, as (cell, id)
 * entries that are sorted only when a query needs them, so that one cell's entries lie together.
 * Boxes covering too many cells stay out of the entries and are compared directly. A query may
 * sort the mutable entries, so const calls must not run at the same time on several threads.
 */
#include "engine/physics/BroadPhaseGrid.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool Overlap(const glm::vec3& amin, const glm::vec3& amax, const glm::vec3& bmin,
             const glm::vec3& bmax) {
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y &&
           amin.z <= bmax.z && amax.z >= bmin.z;
}

}  // namespace

void BroadPhaseGrid::Clear() {
    // The boxes themselves stay: Insert overwrites a box before listing its id, so stale ones are
    // not read.
    _ids.clear();
    _large.clear();
    _entries.clear();
    _sorted = true;
}

int BroadPhaseGrid::Cell(float coordinate) const {
    // Floor, not truncation: with cells of 4, a coordinate of -1 falls in cell -1, where a plain
    // cast would widen cell 0 to both sides of the origin.
    return static_cast<int>(std::floor(coordinate / _cellSize));
}

std::uint64_t BroadPhaseGrid::CellKey(int x, int z) const {
    // Going through 32 unsigned bits keeps a negative z from spreading into x's half. Negative
    // cells sort after positive ones, which is harmless as the order only has to group equal
    // cells.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
}

void BroadPhaseGrid::Insert(std::uint32_t id, const glm::vec3& min, const glm::vec3& max) {
    // Ids index this array directly, so they should be small and dense, and inserted once per
    // Clear: a repeated id would be paired with itself.
    if (id >= _boxes.size()) _boxes.resize(id + 1);
    _boxes[id] = {min, max};
    _ids.push_back(id);
    const int x0 = Cell(min.x), x1 = Cell(max.x), z0 = Cell(min.z), z1 = Cell(max.z);
    // With cells of 4, a box from 0 to 15 on both axes covers 4 x 4 = 16 cells and still goes into
    // the grid; one reaching 16 covers 25 and is set aside.
    if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > MAX_CELLS) {
        _large.push_back(id);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            _entries.push_back({CellKey(x, z), id});
    _sorted = false;
}

void BroadPhaseGrid::SortEntries() const {
    if (_sorted) return;
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        return a.cell < b.cell || (a.cell == b.cell && a.id < b.id);
    });
    _sorted = true;
}

void BroadPhaseGrid::FindPairs(std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) const {
    out.clear();
    SortEntries();
    for (std::size_t begin = 0; begin < _entries.size();) {
        std::size_t end = begin + 1;
        while (end < _entries.size() && _entries[end].cell == _entries[begin].cell)
            ++end;
        // The signed casts undo CellKey, so negative cells compare correctly with Cell below.
        const int cx = static_cast<int>(static_cast<std::int32_t>(_entries[begin].cell >> 32));
        const int cz =
            static_cast<int>(static_cast<std::int32_t>(_entries[begin].cell & 0xffffffffu));
        for (std::size_t i = begin; i < end; ++i) {
            const Box& a = _boxes[_entries[i].id];
            for (std::size_t j = i + 1; j < end; ++j) {
                const Box& b = _boxes[_entries[j].id];
                // The overlap's low corner lies in both boxes, so both have an entry in its cell.
                // With cells of 4, x spans 3..9 and 5..10 share cells 1 and 2; the overlap starts
                // at 5, so only cell 1 reports.
                if (!Overlap(a.min, a.max, b.min, b.max)) continue;
                // Report a pair only in the cell holding the low corner of the overlap, so a
                // pair sharing several cells comes out once.
                if (Cell(std::max(a.min.x, b.min.x)) != cx ||
                    Cell(std::max(a.min.z, b.min.z)) != cz)
                    continue;
                // Entries of a cell are sorted by id, which puts the lower id first.
                out.emplace_back(_entries[i].id, _entries[j].id);
            }
        }
        begin = end;
    }
    for (std::uint32_t big : _large) {
        const Box& a = _boxes[big];
        for (std::uint32_t other : _ids) {
            if (other == big) continue;
            // Two large boxes meet once: when the first in id order is `big`.
            const bool otherLarge = std::find(_large.begin(), _large.end(), other) != _large.end();
            if (otherLarge && other < big) continue;
            const Box& b = _boxes[other];
            if (Overlap(a.min, a.max, b.min, b.max))
                out.emplace_back(std::min(big, other), std::max(big, other));
        }
    }
}

void BroadPhaseGrid::FindOverlapping(const glm::vec3& min, const glm::vec3& max,
                                     std::vector<std::uint32_t>& out) const {
    // The order of the results depends on the path taken below, so callers should not rely on it.
    out.clear();
    const auto scan = [&] {
        for (std::uint32_t id : _ids)
            if (Overlap(min, max, _boxes[id].min, _boxes[id].max)) out.push_back(id);
    };
    // A handful of boxes is quicker to scan than to look up cell by cell.
    if (_ids.size() <= SCAN_LIMIT) return scan();
    const int x0 = Cell(min.x), x1 = Cell(max.x), z0 = Cell(min.z), z1 = Cell(max.z);
    if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > MAX_CELLS) return scan();
    // Large boxes have no entries, so the cell lookup would miss them.
    for (std::uint32_t id : _large)
        if (Overlap(min, max, _boxes[id].min, _boxes[id].max)) out.push_back(id);
    SortEntries();
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            const std::uint64_t key = CellKey(x, z);
            auto it = std::lower_bound(_entries.begin(), _entries.end(), key,
                                       [](const Entry& e, std::uint64_t k) { return e.cell < k; });
            for (; it != _entries.end() && it->cell == key; ++it) {
                const Box& b = _boxes[it->id];
                // As in FindPairs: only the cell of the overlap's low corner reports it.
                if (!Overlap(min, max, b.min, b.max) || Cell(std::max(min.x, b.min.x)) != x ||
                    Cell(std::max(min.z, b.min.z)) != z)
                    continue;
                out.push_back(it->id);
            }
        }
}

}  // namespace Engine
