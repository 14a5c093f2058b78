#pragma once
// Points on the ground plane sorted into a grid of cells, for nearest-neighbour look-ups.

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

/// Rebuilt from scratch every step by a counting sort (no allocation once warm) over the
/// points' bounding box, so a query reads each row of cells as one run of memory and has no
/// fixed limit on how many points a cell holds. Queries only read: any number of threads may
/// query at once.
class NavNeighbourGrid {
public:
    /// Points whose `use` is 0 are left out. `cellSize`: world units; the grid coarsens itself
    /// when the points spread so wide that cells would far outnumber them.
    void Build(const std::vector<glm::vec2>& points, const std::vector<std::uint8_t>& use,
               float cellSize);

    /// The (at most `maxCount`) points nearest to `at` within `range`, excluding `self`, nearest
    /// first (ties by index). `accept(index)` may reject candidates. Returns how many were
    /// written to `out`.
    template <typename Accept>
    int Nearest(const glm::vec2& at, float range, int self, int maxCount, int* out,
                float* outDistSq, Accept&& accept) const;

private:
    int CellX(float x) const;
    int CellZ(float z) const;

    glm::vec2 _min{0.0f};
    float _inv = 1.0f;
    int _width = 0, _depth = 0;
    std::vector<std::uint32_t> _start;  // per cell (row by row), into _order; one extra at the end
    std::vector<int> _order;            // point indices grouped by cell
    std::vector<glm::vec2> _sorted;     // the points in _order's order
    std::vector<std::uint32_t> _cellOf, _fill;
};

inline int NavNeighbourGrid::CellX(float x) const {
    const int c = static_cast<int>((x - _min.x) * _inv);
    return c < 0 ? 0 : (c >= _width ? _width - 1 : c);
}

inline int NavNeighbourGrid::CellZ(float z) const {
    const int c = static_cast<int>((z - _min.y) * _inv);
    return c < 0 ? 0 : (c >= _depth ? _depth - 1 : c);
}

template <typename Accept>
int NavNeighbourGrid::Nearest(const glm::vec2& at, float range, int self, int maxCount, int* out,
                              float* outDistSq, Accept&& accept) const {
    if (_order.empty() || maxCount <= 0) return 0;
    const int x0 = CellX(at.x - range), x1 = CellX(at.x + range);
    const int z0 = CellZ(at.y - range), z1 = CellZ(at.y + range);
    const float rangeSq = range * range;
    int count = 0;
    for (int cz = z0; cz <= z1; ++cz) {
        const std::size_t row = static_cast<std::size_t>(cz) * static_cast<std::size_t>(_width);
        const std::uint32_t begin = _start[row + static_cast<std::size_t>(x0)];
        const std::uint32_t end = _start[row + static_cast<std::size_t>(x1) + 1];
        for (std::uint32_t k = begin; k < end; ++k) {
            const glm::vec2 d = _sorted[k] - at;
            const float distSq = d.x * d.x + d.y * d.y;
            if (distSq > rangeSq) continue;
            const int index = _order[k];
            if (index == self) continue;
            if (count == maxCount && (distSq > outDistSq[count - 1] ||
                                      (distSq == outDistSq[count - 1] && index > out[count - 1])))
                continue;
            if (!accept(index)) continue;
            int slot = count < maxCount ? count++ : count - 1;
            while (slot > 0 && (outDistSq[slot - 1] > distSq ||
                                (outDistSq[slot - 1] == distSq && out[slot - 1] > index))) {
                out[slot] = out[slot - 1];
                outDistSq[slot] = outDistSq[slot - 1];
                --slot;
            }
            out[slot] = index;
            outDistSq[slot] = distSq;
        }
    }
    return count;
}

}  // namespace Engine
