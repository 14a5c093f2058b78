/*
 * Drives a NavCrowd through its public calls and judges it by where its agents end up. Each test
 * builds its own NavMesh and a crowd that refers to it, adds agents, gives them destinations by id
 * and, where walking matters, steps the crowd with Update at a fixed DT. Surfaces may be added or
 * removed while the crowd exists, and some tests rely on it noticing. The checks cover walking
 * round obstacles, growth, warping, removal, failed destinations and equal results on different
 * thread counts.
 */
#include "engine/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTestWorld.h"

using namespace Engine;

namespace {

// Loop counts written as 60 * n are therefore n simulated seconds.
constexpr float DT = 1.0f / 60.0f;

/// Ground 30 x 30 with a wall along x = 0 from z = -15 to z = 8: the way round is at z > 8.
NavGeometry WalledGround() {
    NavGeometry g = Testing::Ground({0, 0, 0}, 15, 15);
    // Centre z -3.5 with half-depth 11.5 spans -15 to 8, flush with the ground's edge at -15, so
    // only the far end leaves a way round.
    g.AddWall({0, 1.5f, -3.5f}, {0.5f, 1.5f, 11.5f});
    return g;
}

NavAgentParams Quality(NavAvoidanceQuality q) {
    NavAgentParams p;
    p.quality = q;
    p.radius = 0.4f;
    return p;
}

}  // namespace

class NavCrowdQualityTest : public ::testing::TestWithParam<NavAvoidanceQuality> {};

// Start and goal mirror each other across the wall, so the straight line between them is blocked
// and only the detour past z = 8 can succeed.
TEST_P(NavCrowdQualityTest, AgentWalksRoundTheWallToItsDestination) {
    NavMesh mesh;
    mesh.AddSurface(WalledGround());
    NavCrowd crowd(mesh);
    const NavAgentId id = crowd.AddAgent({-6, 0, -6}, Quality(GetParam()));
    ASSERT_TRUE(crowd.IsOnMesh(id));
    ASSERT_TRUE(crowd.SetDestination(id, {6, 0, -6}));

    // Starts below any z on this ground, so the first position replaces it.
    float maxZ = -100.0f;
    bool crossedThroughWall = false;
    glm::vec3 last = crowd.Position(id);
    for (int i = 0; i < 60 * 20; ++i) {
        crowd.Update(DT);
        const glm::vec3 p = crowd.Position(id);
        maxZ = std::max(maxZ, p.z);
        // A change in the sign of x between two successive frames is a crossing of the wall's
        // plane; with z still under 8 it can only have gone through the wall.
        if ((last.x < 0.0f) != (p.x < 0.0f) && p.z < 8.0f) crossedThroughWall = true;
        last = p;
    }
    EXPECT_LT(glm::distance(crowd.Position(id), glm::vec3(6, 0, -6)), 0.6f);
    EXPECT_GT(maxZ, 8.0f) << "went round the wall's end";
    EXPECT_FALSE(crossedThroughWall);
    EXPECT_LT(glm::length(crowd.Velocity(id)), 0.2f) << "stopped on arrival";
}

INSTANTIATE_TEST_SUITE_P(Qualities, NavCrowdQualityTest,
                         ::testing::Values(NavAvoidanceQuality::None, NavAvoidanceQuality::Low,
                                           NavAvoidanceQuality::High));

TEST(NavCrowdTest, AWaveGivenDestinationsInOneFrameAllSetOffTogether) {
    // dtCrowd alone starts 8 new paths per update; the whole wave must move at once.
    NavMesh mesh;
    mesh.AddSurface(Testing::Ground({0, 0, 0}, 30, 30));
    NavCrowdSettings settings;
    settings.initialCapacity = 8;  // the wave also outgrows the crowd
    NavCrowd crowd(mesh, settings);
    std::vector<NavAgentId> wave;
    // Three rows of twenty, 2 units apart: agent 25 starts at x = -20 + 5 * 2 = -10, z = -20 + 1 *
    // 2 = -18.
    for (int i = 0; i < 60; ++i)
        wave.push_back(crowd.AddAgent({-20.0f + static_cast<float>(i % 20) * 2.0f, 0,
                                       -20.0f + static_cast<float>(i / 20) * 2.0f},
                                      Quality(NavAvoidanceQuality::Low)));
    EXPECT_GE(crowd.CrowdCapacity(), 60);
    for (NavAgentId id : wave)
        ASSERT_TRUE(crowd.SetDestination(id, {0, 0, 25}));
    crowd.Update(DT);
    for (NavAgentId id : wave)
        EXPECT_FALSE(crowd.PathPending(id));
    // Two more steps give the agents time to pick up speed before their velocities are read.
    crowd.Update(DT);
    crowd.Update(DT);
    int moving = 0;
    for (NavAgentId id : wave)
        moving += glm::length(crowd.Velocity(id)) > 0.1f ? 1 : 0;
    EXPECT_EQ(moving, 60);
}

TEST(NavCrowdTest, GrowingTheCrowdKeepsEveryAgentOnItsWay) {
    NavMesh mesh;
    mesh.AddSurface(Testing::Ground({0, 0, 0}, 20, 20));
    NavCrowdSettings settings;
    settings.initialCapacity = 8;
    NavCrowd crowd(mesh, settings);
    std::vector<NavAgentId> first;
    // Eight agents fill the initial capacity exactly, so the next one added forces the growth.
    for (int i = 0; i < 8; ++i) {
        first.push_back(crowd.AddAgent({-15.0f + 3.0f * static_cast<float>(i), 0, -15},
                                       Quality(NavAvoidanceQuality::Medium)));
        crowd.SetDestination(first.back(), {-15.0f + 3.0f * static_cast<float>(i), 0, 15});
    }
    for (int i = 0; i < 30; ++i)
        crowd.Update(DT);
    const glm::vec3 before = crowd.Position(first[3]);
    crowd.AddAgent({10, 0, 10}, Quality(NavAvoidanceQuality::Medium));  // ninth: the crowd grows
    EXPECT_EQ(crowd.CrowdCapacity(), 16);
    // No Update runs between the two readings, so any difference would come from the growth
    // itself.
    EXPECT_NEAR(glm::distance(crowd.Position(first[3]), before), 0.0f, 1e-4f);
    for (int i = 0; i < 60 * 15; ++i)
        crowd.Update(DT);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR(crowd.Position(first[i]).z, 15.0f, 0.6f) << i;
}

TEST(NavCrowdTest, WarpKeepsTheDestinationAndRemoveFreesTheAgent) {
    NavMesh mesh;
    mesh.AddSurface(Testing::Ground({0, 0, 0}, 20, 20));
    NavCrowd crowd(mesh);
    const NavAgentId id = crowd.AddAgent({0, 0, 0}, Quality(NavAvoidanceQuality::High));
    crowd.SetDestination(id, {10, 0, 0});
    crowd.Update(DT);
    // The destination is not given again after the warp, so reaching it below shows that it was
    // kept and that the path now starts from the new place.
    crowd.Warp(id, {0, 0, 10});
    EXPECT_NEAR(crowd.Position(id).z, 10.0f, 0.01f);
    for (int i = 0; i < 60 * 8; ++i)
        crowd.Update(DT);
    EXPECT_LT(glm::distance(crowd.Position(id), glm::vec3(10, 0, 0)), 0.6f);
    crowd.RemoveAgent(id);
    EXPECT_FALSE(crowd.Contains(id));
    EXPECT_EQ(crowd.AgentCount(), 0);
    // An id that outlives its agent must be refused, not steer anything.
    EXPECT_FALSE(crowd.SetDestination(id, {1, 0, 1}));
}

TEST(NavCrowdTest, AnAgentOffTheMeshWaitsForGroundAndDestinationsOffItFail) {
    NavMesh mesh;
    // The crowd is made while the mesh has no surface; the agent still gets an id, but is placed
    // only by an Update after ground appears.
    NavCrowd crowd(mesh);
    const NavAgentId id = crowd.AddAgent({0, 0, 0}, Quality(NavAvoidanceQuality::None));
    EXPECT_FALSE(crowd.IsOnMesh(id));
    mesh.AddSurface(Testing::Ground({0, 0, 0}, 10, 10));
    crowd.Update(DT);
    EXPECT_TRUE(crowd.IsOnMesh(id));
    // The ground ends at 10 on both axes, far short of 50, so there is nothing near to snap to.
    EXPECT_FALSE(crowd.SetDestination(id, {50, 0, 50}));
    EXPECT_FALSE(crowd.HasDestination(id));
}

TEST(NavCrowdTest, AFollowerWalksOnFromAPathCornerItStandsOn) {
    // These walks bend by a hair at a corner where four tiles meet; a follower put exactly on
    // that corner must still find the corner after it.
    NavMesh mesh;
    mesh.AddSurface(Testing::Ground({0, 0, 0}, 72, 72));
    NavCrowd crowd(mesh);
    const glm::vec3 walks[][2] = {{{-14.2997398f, 0, 30.66819f}, {-47.1428566f, 0, -28.2857132f}},
                                  {{60.2930298f, 0, 15.1739731f}, {-9.42856979f, 0, -9.42856979f}},
                                  {{-27.8302078f, 0, 2.12748718f}, {-66, 0, -66}},
                                  {{1.49378204f, 0, -29.4631195f}, {-47.1428566f, 0, 9.42857361f}}};
    std::vector<NavAgentId> ids;
    for (const auto& walk : walks) {
        ids.push_back(crowd.AddAgent(walk[0], Quality(NavAvoidanceQuality::None)));
        ASSERT_TRUE(crowd.SetDestination(ids.back(), walk[1]));
    }
    for (int i = 0; i < 60 * 4; ++i)
        crowd.Update(DT);
    // The bound is 10.5 units in a straight line after 4 seconds, so an agent that halts at an
    // early corner falls short.
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_GT(glm::distance(crowd.Position(ids[i]), walks[i][0]), 3.0f * 3.5f) << i;
}

// Several blocks of agents of each kind, so the step really is shared out between threads.
TEST(NavCrowdTest, FollowersAndCrowdAgentsStepAlikeOnOneAndFourThreads) {
    // Each run builds its own mesh and crowd, so the two share nothing and differ only in the
    // thread count.
    auto run = [](int threads, std::vector<glm::vec3>& start) {
        NavMesh mesh;
        mesh.AddSurface(WalledGround());
        NavCrowdSettings settings;
        settings.threads = threads;
        NavCrowd crowd(mesh, settings);
        std::vector<NavAgentId> ids;
        for (int i = 0; i < 600; ++i) {
            // Columns of 24 put every start left of the wall and every goal right of it, with z
            // flipped: agent 30 has x = 6, z = 1 and goes from (-11, -11) to (10.2, 11).
            const float x = static_cast<float>(i % 24), z = static_cast<float>(i / 24);
            const auto quality = i % 2 ? NavAvoidanceQuality::None : NavAvoidanceQuality::Low;
            const NavAgentId id =
                crowd.AddAgent({x * 0.5f - 14.0f, 0, z - 12.0f}, Quality(quality));
            crowd.SetDestination(id, {12.0f - x * 0.3f, 0, 12.0f - z});
            ids.push_back(id);
            // Taken from the crowd, not from the requested point, so the distance walked is
            // measured from where the agent was really placed.
            start.push_back(crowd.Position(id));
        }
        for (int f = 0; f < 90; ++f)
            crowd.Update(DT);
        std::vector<glm::vec3> at;
        for (NavAgentId id : ids)
            at.push_back(crowd.Position(id));
        return at;
    };
    std::vector<glm::vec3> start, ignored;
    const std::vector<glm::vec3> one = run(1, start), four = run(4, ignored);
    ASSERT_EQ(one.size(), four.size());
    int walked = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        // Compares bits, not a tolerance, because even a tiny rounding difference from another
        // order of work would grow over later frames.
        EXPECT_EQ(std::memcmp(&one[i], &four[i], sizeof(glm::vec3)), 0) << i;
        if (glm::distance(one[i], start[i]) > 1.0f) ++walked;
    }
    // Guards against a hollow pass, since two crowds that never moved would also match.
    EXPECT_GT(walked, 500);
}

// The point a destination snaps to is remembered only while the mesh is unchanged.
TEST(NavCrowdTest, TheSameDestinationAskedAgainAfterTheGroundWentFails) {
    NavMesh mesh;
    mesh.AddSurface(Testing::Ground({0, 0, 0}, 10, 10));
    // This ground covers x from 25 to 35, apart from the first, which ends at 10; removing it
    // leaves the agent's own ground in place.
    const NavSurfaceId far = mesh.AddSurface(Testing::Ground({30, 0, 0}, 5, 5));
    NavCrowd crowd(mesh);
    const NavAgentId id = crowd.AddAgent({0, 0, 0}, Quality(NavAvoidanceQuality::Low));
    EXPECT_TRUE(crowd.SetDestination(id, {30, 0, 0}));
    // The repeat is the call that may be answered from the remembered point; after the removal the
    // same request must be looked up afresh.
    EXPECT_TRUE(crowd.SetDestination(id, {30, 0, 0}));
    mesh.RemoveSurface(far);
    EXPECT_FALSE(crowd.SetDestination(id, {30, 0, 0}));
}
