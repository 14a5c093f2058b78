/*
 * Checks box overlap and ray hits on chosen cases, then the broad-phase grid against a plain
 * comparison of all boxes. Touching counts as overlapping in both halves. The grid's results are
 * sorted before they are compared, so their order is free, but a pair or box reported twice would
 * survive the sorting and fail the test.
 */
#include "engine/physics/OrientedBox.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "engine/physics/BroadPhaseGrid.h"

using namespace Engine;

namespace {

// `size` is the full edge length, not half of it. The box is rolled about its own z axis first,
// then yawed about y, then moved to `center`.
OrientedBox Box(glm::vec3 center, glm::vec3 size, float yawDegrees = 0.0f,
                float rollDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), center);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(rollDegrees), glm::vec3(0, 0, 1));
    return OrientedBox::FromTransform(m, glm::vec3(0.0f), size);
}

}  // namespace

TEST(OrientedBoxTest, OverlapFollowsRotation) {
    // The turned cube is tried on both sides of its limit: 0.5 for the straight cube plus 0.707
    // for the corner is 1.207, so 1.2 meets and 1.25 does not.
    struct Case {
        const char* name;
        OrientedBox a, b;
        bool overlaps;
    } cases[] = {
        {"apart on x", Box({0, 0, 0}, {1, 1, 1}), Box({1.2f, 0, 0}, {1, 1, 1}), false},
        {"touching faces", Box({0, 0, 0}, {1, 1, 1}), Box({1.0f, 0, 0}, {1, 1, 1}), true},
        // A cube turned 45 degrees reaches 0.707 along x: it meets a cube 1.2 away.
        {"turned corner reaches", Box({0, 0, 0}, {1, 1, 1}), Box({1.2f, 0, 0}, {1, 1, 1}, 45),
         true},
        {"turned corner short", Box({0, 0, 0}, {1, 1, 1}), Box({1.25f, 0, 0}, {1, 1, 1}, 45),
         false},
        // Two long thin boxes crossing in x-z at different heights: only an edge axis
        // separates them.
        {"edge axis separates", Box({0, 0, 0}, {4, 0.2f, 0.2f}, 0, 30),
         Box({0, 0.9f, 0}, {0.2f, 0.2f, 4}, 0, -30), false},
        {"crossing rods", Box({0, 0, 0}, {4, 0.2f, 0.2f}), Box({0, 0, 0}, {0.2f, 0.2f, 4}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps) << c.name;
        // Asked both ways round, because the answer must not depend on which box's axes are tried
        // first.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps) << c.name;
    }
}

TEST(OrientedBoxTest, RayEntersAtTheNearFace) {
    // The near face is at z = 10 - 1 = 9. After the quarter turn it belongs to another of the
    // box's own axes, so the normal is right only if it is turned back into world space.
    const OrientedBox box = Box({0, 0, 10}, {2, 2, 2}, 90);
    auto hit = box.Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(box.Raycast(Ray({0, 0, 0}, {0, 0, 1}), 8.9f)) << "beyond the maximum";
    EXPECT_FALSE(box.Raycast(Ray({0, 2, 0}, {0, 0, 1}), 100.0f)) << "passes above";
    EXPECT_FALSE(box.Raycast(Ray({0, 0, 20}, {0, 0, 1}), 100.0f)) << "points away";
    auto inside = box.Raycast(Ray({0, 0, 10}, {1, 0, 0}), 5.0f);
    ASSERT_TRUE(inside);
    // A ray starting inside hits at once, at 0, not at the far face 1 unit on.
    EXPECT_EQ(inside->distance, 0.0f);
}

TEST(BroadPhaseGridTest, FindsExactlyTheOverlappingPairsOnce) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-40.0f, 40.0f), size(0.2f, 3.0f);
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
    for (int i = 0; i < 600; ++i) {
        // Heights are squeezed into -2 to 2, so that overlap depends chiefly on x and z.
        const glm::vec3 c(pos(rng), pos(rng) * 0.05f, pos(rng));
        // Half sizes up to 3 make boxes up to 6 wide, more than the grid's 4. Two of them can
        // share several cells and must still come out as one pair.
        const glm::vec3 h(size(rng), size(rng), size(rng));
        boxes.emplace_back(c - h, c + h);
    }
    boxes.emplace_back(glm::vec3(-50, -1, -50), glm::vec3(50, 0, 50));  // ground: set aside
    boxes.emplace_back(glm::vec3(-50, -1, 0), glm::vec3(50, 3, 1));     // long wall
    BroadPhaseGrid grid(4.0f);
    grid.Clear();
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
        grid.Insert(i, boxes[i].first, boxes[i].second);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    grid.FindPairs(pairs);
    // `expected` is built in ascending order with i < j and needs no sorting. The grid must
    // therefore also put the smaller index first in each pair.
    std::sort(pairs.begin(), pairs.end());

    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
        for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
            const auto& [amin, amax] = boxes[i];
            const auto& [bmin, bmax] = boxes[j];
            if (glm::all(glm::lessThanEqual(amin, bmax)) &&
                glm::all(glm::lessThanEqual(bmin, amax)))
                expected.emplace_back(i, j);
        }
    // Guards against two nearly empty lists agreeing.
    EXPECT_GT(expected.size(), 600u);
    EXPECT_EQ(pairs, expected);
}

TEST(BroadPhaseGridTest, FindOverlappingGivesEachInsertedBoxMetOnce) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-40.0f, 40.0f), size(0.2f, 6.0f);
    auto randomBox = [&] {
        const glm::vec3 c(pos(rng), pos(rng) * 0.05f, pos(rng));
        // Half sizes reach 6 here, so a box or query can be 12 wide, three times the grid's 4.
        const glm::vec3 h(size(rng), size(rng), size(rng));
        return std::pair{c - h, c + h};
    };
    std::vector<std::pair<glm::vec3, glm::vec3>> queries;
    for (int i = 0; i < 300; ++i)
        queries.push_back(randomBox());
    queries.emplace_back(glm::vec3(-50, -1, -50), glm::vec3(50, 0, 50));  // as big as the ground
    // A few boxes are scanned, many looked up by cell; a long wall is set aside either way.
    for (std::size_t count : {std::size_t{5}, std::size_t{400}}) {
        std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
        for (std::size_t i = 0; i < count; ++i)
            boxes.push_back(randomBox());
        boxes.emplace_back(glm::vec3(-50, -1, 0), glm::vec3(50, 3, 1));
        BroadPhaseGrid grid(4.0f);
        for (std::uint32_t i = 0; i < boxes.size(); ++i)
            grid.Insert(i, boxes[i].first, boxes[i].second);
        std::size_t met = 0;
        // One grid answers all 301 queries, so whatever a query notes to avoid duplicates must not
        // hide boxes from the next.
        for (const auto& [qmin, qmax] : queries) {
            std::vector<std::uint32_t> found, expected;
            grid.FindOverlapping(qmin, qmax, found);
            std::sort(found.begin(), found.end());
            for (std::uint32_t i = 0; i < boxes.size(); ++i)
                if (glm::all(glm::lessThanEqual(qmin, boxes[i].second)) &&
                    glm::all(glm::lessThanEqual(boxes[i].first, qmax)))
                    expected.push_back(i);
            EXPECT_EQ(found, expected) << count << " boxes";
            met += expected.size();
        }
        // Empty results on both sides would agree as well, so the queries together must meet more
        // boxes than were drawn at random.
        EXPECT_GT(met, count) << "the queries meet boxes";
    }
}
