#pragma once
// Uniform grid over the ground plane that turns many bounding boxes into candidate pairs.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

/// Rebuilt every step: Clear, Insert the boxes, then FindPairs among them and FindOverlapping
/// for boxes outside it. Cells are square in x-z; a box covering more than MAX_CELLS cells
/// (ground, long walls) is kept aside and tested against every other box, so big static boxes
/// do not flood the grid.
class BroadPhaseGrid {
public:
    static constexpr int MAX_CELLS = 16;
    /// Up to this many boxes inserted, FindOverlapping tests each rather than the cells.
    static constexpr std::size_t SCAN_LIMIT = 16;

    explicit BroadPhaseGrid(float cellSize = 4.0f) : _cellSize(cellSize) {}

    void Clear();
    void Insert(std::uint32_t id, const glm::vec3& min, const glm::vec3& max);
    /// Every pair of inserted boxes whose bounds overlap, each pair once, as (a, b) with a < b.
    void FindPairs(std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) const;
    /// The ids of the inserted boxes whose bounds overlap [min, max], each once.
    void FindOverlapping(const glm::vec3& min, const glm::vec3& max,
                         std::vector<std::uint32_t>& out) const;
    bool Empty() const { return _ids.empty(); }

private:
    struct Box {
        glm::vec3 min, max;
    };
    struct Entry {
        std::uint64_t cell;
        std::uint32_t id;
    };
    std::uint64_t CellKey(int x, int z) const;
    int Cell(float coordinate) const;
    void SortEntries() const;

    float _cellSize;
    std::vector<Box> _boxes;  // by id
    std::vector<std::uint32_t> _ids;
    std::vector<std::uint32_t> _large;
    mutable std::vector<Entry> _entries;  // by cell, then id, once sorted
    mutable bool _sorted = true;
};

}  // namespace Engine
