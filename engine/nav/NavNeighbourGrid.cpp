/*
 * Groups the used points by grid cell with a counting sort, so that a query can scan neighbouring
 * cells in a row as one slice. Build measures the bounds, settles the cell size, counts points per
 * cell, sums the counts into offsets and then places the points. Each pass over the points must
 * skip the same unused ones, or offsets and contents disagree.
 */
#include "engine/nav/NavNeighbourGrid.h"

#include <algorithm>
#include <limits>

namespace Engine {

void NavNeighbourGrid::Build(const std::vector<glm::vec2>& points,
                             const std::vector<std::uint8_t>& use, float cellSize) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    std::size_t used = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!use[i]) continue;
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
        ++used;
    }
    _order.clear();
    _sorted.clear();
    if (used == 0) return;
    // Far-apart groups would make a sparse grid: keep cells within a few per point.
    const double maxCells = 4.0 * static_cast<double>(used) + 1024.0;
    const glm::vec2 size = hi - lo;
    // Ten used points allow 1064 cells: over 1000 x 1000 units, a cell size of 1 doubles up to 32
    // (32.25 squared is about 1040).
    while ((static_cast<double>(size.x) / cellSize + 1.0) *
               (static_cast<double>(size.y) / cellSize + 1.0) >
           maxCells)
        cellSize *= 2.0f;
    _min = lo;
    _inv = 1.0f / cellSize;
    _width = static_cast<int>(size.x * _inv) + 1;
    _depth = static_cast<int>(size.y * _inv) + 1;
    const std::size_t cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_depth);
    _start.assign(cells + 1, 0);
    _cellOf.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!use[i]) continue;
        _cellOf[i] =
            static_cast<std::uint32_t>(CellZ(points[i].y)) * static_cast<std::uint32_t>(_width) +
            static_cast<std::uint32_t>(CellX(points[i].x));
        // Counted one slot late, so the running sum leaves each cell's start: counts 2, 0, 3
        // become 0, 2, 2, 5.
        ++_start[_cellOf[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c)
        _start[c + 1] += _start[c];
    _order.resize(used);
    _sorted.resize(used);
    // Write cursors that advance as cells fill; _start itself must stay intact for queries.
    _fill.assign(_start.begin(), _start.end() - 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!use[i]) continue;
        const std::uint32_t k = _fill[_cellOf[i]]++;
        _order[k] = static_cast<int>(i);
        _sorted[k] = points[i];
    }
}

}  // namespace Engine
