/*
 * Checks where units land while a finger is held on the field. Next gets the finger's point, the
 * unit's radius, the footprints already taken, the frame time and a ground test, and returns a
 * position or nothing. Free ground is used at once; covered ground makes the placer wait a step
 * and then look nearby. The caller must add each placed unit to the footprints itself.
 */
#include "game/Core/Placement/HoldPlacement.h"

#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

using Korvane::Core::HoldPlacement;
using Footprint = HoldPlacement::Footprint;

namespace {

constexpr float RADIUS = 0.45f;
constexpr float FRAME = 1.0f / 60.0f;
// A ground test receives the point by reference, so it can correct the height as well as refuse;
// this one does neither.
const HoldPlacement::GroundTest ANYWHERE = [](glm::vec3&) { return true; };

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

TEST(HoldPlacement, FreeGroundUnderTheFingerTakesAUnitEveryFrame) {
    HoldPlacement hold;
    std::vector<Footprint> taken{{{0, 0, 0}, RADIUS}};
    // Neighbours are 1.0 apart and two radii make 0.9, so each point is free and no step has to
    // pass.
    for (float x : {1.0f, 2.0f, 3.0f}) {  // a finger moving a unit's width a frame
        auto placed = hold.Next({x, 0, 0}, RADIUS, taken, FRAME, ANYWHERE);
        ASSERT_TRUE(placed);
        EXPECT_EQ(*placed, glm::vec3(x, 0, 0));
        taken.push_back({*placed, RADIUS});
    }
}

TEST(HoldPlacement, AFingerOnCoveredGroundPlacesBesideItOneAStep) {
    HoldPlacement hold;
    std::vector<Footprint> taken{{{0, 0, 0}, RADIUS}};
    const glm::vec3 finger{0, 0, 0};
    int frames = 0, placed = 0;
    while (frames < 60) {  // one second
        ++frames;
        auto at = hold.Next(finger, RADIUS, taken, FRAME, ANYWHERE);
        if (!at) continue;
        ++placed;
        EXPECT_GE(HoldPlacement::Clearance(*at, RADIUS, taken), -1e-4f) << "over another unit";
        EXPECT_LE(Flat(*at, finger), HoldPlacement::REACH + 1e-4f);
        if (placed == 1) {
            EXPECT_NEAR(Flat(*at, finger), 2.0f * RADIUS, 1e-4f);  // just beside
        }
        taken.push_back({*at, RADIUS});
    }
    EXPECT_NEAR(placed, 1.0f / HoldPlacement::STEP, 1.0f);
}

TEST(HoldPlacement, OnlyGroundThatTakesAUnitIsChosen) {
    HoldPlacement hold;
    std::vector<Footprint> taken{{{0, 0, 0}, RADIUS}};
    // Only the near side of the finger is placeable, and the ground there lies a little higher.
    auto nearSide = [](glm::vec3& p) {
        if (p.z > -0.1f) return false;
        p.y = 0.25f;
        return true;
    };
    // Passing a whole STEP as the frame time makes the placement due in this one call.
    auto at = hold.Next({0, 0, 0}, RADIUS, taken, HoldPlacement::STEP, nearSide);
    ASSERT_TRUE(at);
    EXPECT_LE(at->z, -0.1f);
    EXPECT_EQ(at->y, 0.25f);
}

TEST(HoldPlacement, WithNoRoomLeftWithinReachTheLeastCrowdedSpotTakesTheUnit) {
    HoldPlacement hold;
    // Overlapping units cover the whole reach, bar one missing at (1.6, 0).
    std::vector<Footprint> taken;
    // The upper bound of 4.01 keeps the last row despite rounding in the repeated additions of
    // 0.8.
    for (float x = -4.0f; x <= 4.01f; x += 0.8f)
        for (float z = -4.0f; z <= 4.01f; z += 0.8f)
            if (glm::length(glm::vec2(x - 1.6f, z)) > 0.1f) taken.push_back({{x, 0, z}, 0.5f});
    auto at = hold.Next({0, 0, 0}, RADIUS, taken, HoldPlacement::STEP, ANYWHERE);
    ASSERT_TRUE(at);
    // Even in the gap the nearest units are 0.8 away, and 0.8 - 0.5 - 0.45 = -0.15, still an
    // overlap but a smaller one than elsewhere.
    EXPECT_LT(HoldPlacement::Clearance(*at, RADIUS, taken), 0.0f);  // no free ground: overlaps
    EXPECT_LT(Flat(*at, {1.6f, 0, 0}), 0.5f);
    // The next one waits its step again.
    EXPECT_FALSE(hold.Next({0, 0, 0}, RADIUS, taken, FRAME, ANYWHERE));
}
