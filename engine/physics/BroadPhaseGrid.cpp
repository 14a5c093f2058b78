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
    _ids.clear();
    _large.clear();
    _entries.clear();
}

std::uint64_t BroadPhaseGrid::CellKey(int x, int z) const {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
}

void BroadPhaseGrid::Insert(std::uint32_t id, const glm::vec3& min, const glm::vec3& max) {
    if (id >= _boxes.size()) _boxes.resize(id + 1);
    _boxes[id] = {min, max};
    _ids.push_back(id);
    const int x0 = static_cast<int>(std::floor(min.x / _cellSize));
    const int x1 = static_cast<int>(std::floor(max.x / _cellSize));
    const int z0 = static_cast<int>(std::floor(min.z / _cellSize));
    const int z1 = static_cast<int>(std::floor(max.z / _cellSize));
    if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > MAX_CELLS) {
        _large.push_back(id);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            _entries.push_back({CellKey(x, z), id});
}

void BroadPhaseGrid::FindPairs(std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) const {
    out.clear();
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        return a.cell < b.cell || (a.cell == b.cell && a.id < b.id);
    });
    for (std::size_t begin = 0; begin < _entries.size();) {
        std::size_t end = begin + 1;
        while (end < _entries.size() && _entries[end].cell == _entries[begin].cell)
            ++end;
        const int cx = static_cast<int>(static_cast<std::int32_t>(_entries[begin].cell >> 32));
        const int cz =
            static_cast<int>(static_cast<std::int32_t>(_entries[begin].cell & 0xffffffffu));
        for (std::size_t i = begin; i < end; ++i) {
            const Box& a = _boxes[_entries[i].id];
            for (std::size_t j = i + 1; j < end; ++j) {
                const Box& b = _boxes[_entries[j].id];
                if (!Overlap(a.min, a.max, b.min, b.max)) continue;
                // Report a pair only in the cell holding the low corner of the overlap, so a
                // pair sharing several cells comes out once.
                const float lx = std::max(a.min.x, b.min.x), lz = std::max(a.min.z, b.min.z);
                if (static_cast<int>(std::floor(lx / _cellSize)) != cx ||
                    static_cast<int>(std::floor(lz / _cellSize)) != cz)
                    continue;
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

}  // namespace Engine
