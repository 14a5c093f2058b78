/*
 * Calls NavSidestep::Steer step by step on agent data filled in by hand, with neither crowd nor
 * mesh, and checks when an agent turns aside, to which side and for how long. Between calls the
 * agent is moved by a velocity the test chooses, not by the one Steer returns, so being stuck or
 * pushed can be staged exactly. The stall state lives in the agent's slot, so a second run on the
 * same agent carries on where the first ended.
 */
#include "engine/nav/NavSidestep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/nav/NavCrowdAgents.h"

using namespace Engine;

namespace {

constexpr float SIDE_STEP = 1.0f / 120.0f;
constexpr float SIDE_RADIUS = 0.4f;
constexpr float SIDE_SPEED = 3.5f;

/// Agents standing where they are put, each the others' neighbour.
struct Stalled {
    NavCrowdAgents a;

    // Fills every array to the same length, as one index stands for the same agent in all of them.
    // A position's second component in `at` is the world's z.
    explicit Stalled(const std::vector<glm::vec2>& at, bool sidesteps = true) {
        const std::size_t n = at.size();
        for (std::size_t i = 0; i < n; ++i) {
            a.slots.push_back(std::make_unique<NavCrowdSlot>());
            a.slots.back()->params.radius = SIDE_RADIUS;
            a.slots.back()->params.speed = SIDE_SPEED;
            a.slots.back()->params.sidestepWhenStalled = sidesteps;
            a.pos.push_back({at[i].x, 0.0f, at[i].y});
            a.seen.push_back({at[i], {0, 0}, 0.0f, SIDE_RADIUS, 2.0f});
            // Starts at the agent's own place, so that no distance seems covered before the first
            // step.
            a.slots.back()->stall.anchor = at[i];
        }
        a.radius.assign(n, SIDE_RADIUS);
        // One row of MAX_NEIGHBOURS entries per agent, agent i's starting at i * MAX_NEIGHBOURS.
        // With more than MAX_NEIGHBOURS + 1 agents a row would run into the next.
        a.neighbours.assign(n * NavCrowdAgents::MAX_NEIGHBOURS, 0);
        a.neighbourCount.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (j != i)
                    a.neighbours[i * NavCrowdAgents::MAX_NEIGHBOURS + a.neighbourCount[i]++] =
                        static_cast<int>(j);
    }
    /// Steps agent `i` `seconds` wanting `desired` while it moves `moved` per second; the seconds
    /// it first turned aside after (or -1) and the velocity it last steered for.
    float Run(std::size_t i, float seconds, glm::vec3 desired, glm::vec2 moved, glm::vec3& out) {
        float turnedAt = -1.0f;
        // Adding 0.5 rounds to the nearest whole step: 1 s gives 120 steps even if the division
        // lands a hair below.
        for (int f = 0; f < static_cast<int>(seconds / SIDE_STEP + 0.5f); ++f) {
            out = NavSidestep::Steer(a, i, desired, SIDE_STEP);
            // Steer hands back `desired` unchanged when it does not sidestep, so an exact
            // comparison tells the two apart.
            if (out != desired && turnedAt < 0.0f) turnedAt = static_cast<float>(f) * SIDE_STEP;
            // Both copies of the position must move together. The other agents stay where they
            // are.
            a.pos[i] += glm::vec3(moved.x, 0.0f, moved.y) * SIDE_STEP;
            a.seen[i].pos += moved * SIDE_STEP;
        }
        return turnedAt;
    }
};

const glm::vec3 SIDE_EAST(SIDE_SPEED, 0.0f, 0.0f);
// Blocking distance is measured in sums of the two radii, here 0.8. These two lie 0.01 inside and
// outside the limit.
const float SIDE_BLOCKED = NavSidestep::BLOCK_DISTANCE * 2.0f * SIDE_RADIUS - 0.01f;
const float SIDE_CLEAR = NavSidestep::BLOCK_DISTANCE * 2.0f * SIDE_RADIUS + 0.01f;

}  // namespace

TEST(NavSidestepTest, TwoStalledFaceToFaceTurnRightAndSoPassEachOther) {
    Stalled s({{0.0f, 0.0f}, {0.85f, 0.0f}});
    glm::vec3 east, west;
    const float at = s.Run(0, 1.0f, SIDE_EAST, {0.0f, 0.0f}, east);
    // Time advances in whole steps, so the turn may come up to a step and a half off.
    EXPECT_NEAR(at, NavSidestep::STALL_SECONDS, SIDE_STEP * 1.5f);
    EXPECT_GE(s.Run(1, 1.0f, -SIDE_EAST, {0.0f, 0.0f}, west), 0.0f);
    // TURN_DEGREES off their ways, at top speed, to opposite sides of the line between them.
    const float turn = NavSidestep::TURN_DEGREES * 3.14159265f / 180.0f;
    EXPECT_NEAR(glm::length(east), SIDE_SPEED, 1e-4f);
    // Both vectors are SIDE_SPEED long, so dividing their dot product by its square leaves the
    // cosine of the angle between them.
    EXPECT_NEAR(glm::dot(east, SIDE_EAST) / (SIDE_SPEED * SIDE_SPEED), std::cos(turn), 1e-4f);
    EXPECT_EQ(east.y, 0.0f);
    // Each turns to the same hand, but they face opposite ways, so their z parts are opposite. The
    // check for non-zero below rules out that neither turned.
    EXPECT_NEAR(east.z, -west.z, 1e-4f);
    EXPECT_NE(east.z, 0.0f);
}

TEST(NavSidestepTest, OnlyAnAgentWithoutHeadwayAndANeighbourInFrontTurns) {
    const struct {
        const char* name;
        glm::vec2 neighbour;
        glm::vec3 desired;
        glm::vec2 moved;  // per second
        bool sidesteps;
        bool turns;
    } cases[] = {
        {"stalled, neighbour in front", {SIDE_BLOCKED, 0.0f}, SIDE_EAST, {0, 0}, true, true},
        {"pushed back is no headway", {0.85f, 0.0f}, SIDE_EAST, {-0.2f, 0}, true, true},
        {"pushed aside is no headway", {0.6f, 0.5f}, SIDE_EAST, {0, 1.0f}, true, true},
        {"walking on", {SIDE_BLOCKED, 0.0f}, SIDE_EAST, {1.0f, 0}, true, false},
        {"neighbour just too far", {SIDE_CLEAR, 0.0f}, SIDE_EAST, {0, 0}, true, false},
        {"neighbour behind", {-0.85f, 0.0f}, SIDE_EAST, {0, 0}, true, false},
        {"slowing to a stop", {SIDE_BLOCKED, 0.0f}, SIDE_EAST * 0.49f, {0, 0}, true, false},
        {"not let sidestep", {SIDE_BLOCKED, 0.0f}, SIDE_EAST, {0, 0}, false, false},
    };
    for (const auto& c : cases) {
        Stalled s({{0.0f, 0.0f}, c.neighbour}, c.sidesteps);
        glm::vec3 v;
        // Run gives -1 if the agent never turned. Headway counts only along the desired way, which
        // is why moving sideways at 1 a second still ends in a turn.
        EXPECT_EQ(s.Run(0, 3.0f, c.desired, c.moved, v) >= 0.0f, c.turns) << c.name;
    }
}

TEST(NavSidestepTest, ASidestepEndsOnceItGotAlongItsWayOrItsTimeIsUp) {
    {
        Stalled s({{0.0f, 0.0f}, {0.85f, 0.0f}});
        glm::vec3 v;
        ASSERT_GE(s.Run(0, 0.8f, SIDE_EAST, {0, 0}, v), 0.0f);
        // Getting along at 2 units a second: free after FREE_DISTANCE.
        const float seconds = NavSidestep::FREE_DISTANCE / 2.0f;
        // Stops 0.05 s early, 0.1 units short of FREE_DISTANCE. The next run of 0.1 s covers 0.2
        // units and so ends 0.1 beyond it.
        s.Run(0, seconds - 0.05f, SIDE_EAST, {2.0f, 0}, v);
        EXPECT_TRUE(s.a.slots[0]->stall.sidestep);
        s.Run(0, 0.1f, SIDE_EAST, {2.0f, 0}, v);
        EXPECT_FALSE(s.a.slots[0]->stall.sidestep);
        EXPECT_EQ(v, SIDE_EAST);
    }
    {
        Stalled s({{0.0f, 0.0f}, {0.85f, 0.0f}});
        glm::vec3 v;
        ASSERT_GE(s.Run(0, 0.8f, SIDE_EAST, {0, 0}, v), 0.0f);
        // The sidestep began during the 0.8 s run, and what it used up there, 0.8 - STALL_SECONDS,
        // counts too. That must stay below 0.1 for this run to end before the sidestep does.
        s.Run(0, NavSidestep::SIDESTEP_SECONDS - 0.1f, SIDE_EAST, {0, 0}, v);
        EXPECT_NE(v, SIDE_EAST);
        // Still stalled when its time is up: it walks its way again until stalled anew.
        s.Run(0, 0.2f, SIDE_EAST, {0, 0}, v);
        EXPECT_EQ(v, SIDE_EAST);
        EXPECT_FALSE(s.a.slots[0]->stall.sidestep);
    }
}
