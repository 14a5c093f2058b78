#include "engine/nav/NavOrcaSolver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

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

TEST(NavOrcaSolverTest, SimdLinesAreTheScalarReferenceBitForBit) {
    // Neighbours in every case the line build branches on (cut-off circle, either leg,
    // overlapping, coincident and standing: no line, exactly touching), in groups of 1 to 9 so
    // that four-wide batches and the scalar tail both run; walls first, edging out on, and
    // neighbours added after the lines were asked for.
    std::mt19937 random(29);
    std::uniform_real_distribution<float> spread(-3.0f, 3.0f), speed(-3.5f, 3.5f);
    const glm::vec2 at(1.25f, -0.5f), vel(0.75f, 2.0f);
    int lines = 0;
    for (int trial = 0; trial < 400; ++trial) {
        NavOrcaSolver simd, scalar;
        scalar.UseScalarReference(true);
        for (NavOrcaSolver* s : {&simd, &scalar}) {
            s->Begin(at, vel, 0.4f);
            if (trial % 3 == 0) s->AddWall({-5, -2.5f}, {5, -2.5f}, 0.05f, 0.5f);
        }
        const int count = 1 + trial % 9;
        for (int k = 0; k < count; ++k) {
            glm::vec2 p = at + glm::vec2(spread(random), spread(random)) * (k % 2 ? 0.2f : 1.0f);
            glm::vec2 v(speed(random), speed(random));
            if (k == 3) p = at, v = vel;                 // coincident, moving alike
            if (k == 5) p = at + glm::vec2(0.8f, 0.0f);  // exactly touching
            for (NavOrcaSolver* s : {&simd, &scalar})
                s->AddAgent(p, v, 0.4f, 1.0f, 0.25f);
            if (k == count / 2) simd.ConstraintCount();  // lines made early are made again
        }
        ASSERT_EQ(simd.ConstraintCount(), scalar.ConstraintCount()) << "trial " << trial;
        lines += simd.ConstraintCount();
        EXPECT_EQ(0, std::memcmp(simd.Lines(), scalar.Lines(),
                                 sizeof(NavOrcaSolver::Line) *
                                     static_cast<std::size_t>(simd.ConstraintCount())))
            << "trial " << trial;
        const glm::vec2 want(speed(random), speed(random));
        const glm::vec2 a = simd.Solve(want, 3.5f, true), b = scalar.Solve(want, 3.5f, true);
        EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << "trial " << trial;
    }
    EXPECT_GT(lines, 1000);
}
