/*
 * Compares the grid's nearest search with a plain scan of all points. Both leave out the asking
 * point, unused points, those the filter rejects and those out of range, then keep the six
 * nearest.
 */
#include "engine/nav/NavNeighbourGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace Engine;

TEST(NavNeighbourGridTest, NearestAgreeWithEveryPointChecked) {
    // Two far-apart groups (a sparse box coarsens the grid), unused points, exact duplicates.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-20.0f, 20.0f);
    std::vector<glm::vec2> points;
    for (int i = 0; i < 600; ++i)
        points.emplace_back(d(rng) + (i % 2 ? 5000.0f : 0.0f), d(rng));
    // The copy gets index 600 and is itself asked about below. Point 10 then lies at distance 0
    // and must still be found: only the asking index is left out, not its position.
    points.push_back(points[10]);
    std::vector<std::uint8_t> use(points.size(), 1);
    for (std::size_t i = 0; i < use.size(); i += 7)
        use[i] = 0;
    NavNeighbourGrid grid;
    grid.Build(points, use, 1.6f);
    const float range = 4.8f;
    for (int self = 0; self < static_cast<int>(points.size()); self += 5) {
        const glm::vec2 at = points[static_cast<std::size_t>(self)];
        std::vector<std::pair<float, int>> expect;
        for (int j = 0; j < static_cast<int>(points.size()); ++j) {
            const glm::vec2 v = points[static_cast<std::size_t>(j)] - at;
            const float distSq = v.x * v.x + v.y * v.y;
            if (j != self && use[static_cast<std::size_t>(j)] && j % 3 != 0 &&
                distSq <= range * range)
                expect.emplace_back(distSq, j);
        }
        // Pairs sort by distance, then index, so among equally distant points the lower index
        // comes first. The grid must break ties alike.
        std::sort(expect.begin(), expect.end());
        if (expect.size() > 6) expect.resize(6);
        int out[6];
        float outDist[6];
        const int n =
            grid.Nearest(at, range, self, 6, out, outDist, [](int j) { return j % 3 != 0; });
        ASSERT_EQ(n, static_cast<int>(expect.size())) << self;
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(out[k], expect[static_cast<std::size_t>(k)].second) << self << " " << k;
    }
}
