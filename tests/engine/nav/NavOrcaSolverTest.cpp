#include "engine/nav/NavOrcaSolver.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

/// Two agents stepping with the solver's velocities; the closest they come.
float ClosestApproach(glm::vec2 a, glm::vec2 va, glm::vec2 ga, glm::vec2 b, glm::vec2 vb,
                      glm::vec2 gb) {
    NavOrcaSolver solver;
    float closest = glm::distance(a, b);
    const float dt = 1.0f / 60.0f, speed = 3.5f, r = 0.4f;
    for (int i = 0; i < 60 * 6; ++i) {
        auto want = [&](glm::vec2 p, glm::vec2 g) {
            const glm::vec2 to = g - p;
            const float len = glm::length(to);
            return len > speed * dt ? to * (speed / len) : to / dt;
        };
        solver.Begin(a, va, r);
        solver.AddAgent(b, vb, r, 1.0f, 0.25f);
        const glm::vec2 na = solver.Solve(want(a, ga), speed);
        solver.Begin(b, vb, r);
        solver.AddAgent(a, va, r, 1.0f, 0.25f);
        const glm::vec2 nb = solver.Solve(want(b, gb), speed);
        va = na;
        vb = nb;
        a += va * dt;
        b += vb * dt;
        closest = std::min(closest, glm::distance(a, b));
    }
    EXPECT_LT(glm::distance(a, ga), 0.1f);
    EXPECT_LT(glm::distance(b, gb), 0.1f);
    return closest;
}

}  // namespace

TEST(NavOrcaSolverTest, APairPassesWithoutTouchingHeadOnAndCrossing) {
    // Exactly head-on is the symmetric case where a careless solver freezes both.
    EXPECT_GE(ClosestApproach({-5, 0}, {3.5f, 0}, {5, 0}, {5, 0}, {-3.5f, 0}, {-5, 0}), 0.79f);
    EXPECT_GE(ClosestApproach({-5, 0}, {0, 0}, {5, 0}, {0, -5}, {0, 0}, {0, 5}), 0.79f);
}

TEST(NavOrcaSolverTest, AStandingAgentFencedInEdgesOutWithoutWalkingIntoItsNeighbour) {
    // It wants to walk north; a neighbour at hand on its left walks into it and another closes
    // from the right front. Over the full horizon the two leave it 0.48 units a second.
    const glm::vec2 near(-0.8f, 0.4f), nearVel(0.6f, -0.3f);
    NavOrcaSolver solver;
    solver.Begin({0, 0}, {0, 0}, 0.4f);
    solver.AddAgent(near, nearVel, 0.4f, 1.0f, 0.25f);
    solver.AddAgent({2.1f, 1.5f}, {-0.6f, -0.6f}, 0.4f, 1.0f, 0.25f);
    EXPECT_LT(glm::length(solver.Solve({0, 3.5f}, 3.5f)), NavOrcaSolver::CRAWL_SHARE * 3.5f)
        << "not asked to edge out, it crawls";
    const glm::vec2 v = solver.Solve({0, 3.5f}, 3.5f, true);
    EXPECT_GE(glm::length(v), NavOrcaSolver::CRAWL_SHARE * 3.5f);
    EXPECT_GT(v.y, 0.5f) << "it gets on its way, not merely aside";
    for (float t = 0.0f; t <= 0.5f; t += 0.01f)
        EXPECT_GE(glm::distance(v * t, near + nearVel * t), 0.8f) << "at " << t << " s";
}

TEST(NavOrcaSolverTest, WallsHoldWhenTheCrowdLeavesNoRoom) {
    // Boxed in by agents closing from every side and a wall below: the wall is never given up.
    NavOrcaSolver solver;
    solver.Begin({0, 0}, {0, 0}, 0.4f);
    solver.AddWall({-5, -0.5f}, {5, -0.5f}, 0.05f, 0.5f);
    for (glm::vec2 p : {glm::vec2(0.7f, 0), glm::vec2(-0.7f, 0), glm::vec2(0, 0.7f)})
        solver.AddAgent(p, -p * 3.0f, 0.4f, 1.0f, 0.25f);
    const glm::vec2 v = solver.Solve({0, -3.5f}, 3.5f);
    EXPECT_LE(glm::length(v), 3.5f + 1e-4f);
    EXPECT_GE(v.y, -(0.5f - 0.05f) / 0.5f - 1e-4f)
        << "no faster towards the wall than its gap allows";
}
