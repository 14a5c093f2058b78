/*
 * Checks walking on a navigation mesh through the scene's components: surfaces supply the walkable
 * ground, obstacles cut holes in it, and agents move their objects across it. Each test builds a
 * flat corridor, steps the runtime and looks at where the agents end up, or queries the mesh for
 * walkable points. Mesh and crowd are shared through NavWorld::Current(), so the counts read there
 * cover all components in the scene. Frame counts assume 60 steps per second.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavQuery.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "support/TestRuntime.h"

using namespace Engine;

namespace {

struct NavComponentsTest : ::testing::Test {
    Testing::TestRuntime rt;
    Scene& scene = rt.Empty();

    /// A 30 x 10 corridor along x, optionally split by a wall with a gap at z > 3.
    GameObject& Location(glm::vec3 position, bool wall) {
        GameObject& o = scene.CreateGameObject("Location");
        o.transform().SetPosition(position);
        NavSurface& surface = o.AddComponent<NavSurface>();
        // The second vector holds half sizes, so the ground reaches from -15 to 15 in x and from
        // -5 to 5 in z.
        surface.Geometry.AddGround({0, 0, 0}, {15, 0, 5});
        // The wall covers z from -5 to 2 and leaves the rest of the width open.
        if (wall) surface.Geometry.AddWall({0, 1, -1.5f}, {0.5f, 1, 3.5f});
        // The component was enabled when added; rebuild from the geometry just set.
        surface.SetEnabled(false);
        surface.SetEnabled(true);
        return o;
    }
    NavAgent& Agent(glm::vec3 position) {
        GameObject& o = scene.CreateGameObject("Agent");
        o.transform().SetPosition(position);
        NavAgent& agent = o.AddComponent<NavAgent>();
        // The clearances in the tests below are worked out for this radius.
        agent.SetRadius(0.4f);
        return agent;
    }
};

}  // namespace

TEST_F(NavComponentsTest, AgentWalksItsObjectRoundAWallAndFacesWhereItGoes) {
    Location({0, 0, 0}, true);
    NavAgent& agent = Agent({-8, 0, -2});
    // The straight line at z = -2 runs into the wall, so the agent has to detour through the gap.
    ASSERT_TRUE(agent.SetDestination({8, 0, -2}));
    rt.Step(30);
    EXPECT_GT(glm::length(agent.Velocity()), 1.0f);
    const glm::vec3 heading = glm::normalize(agent.Velocity());
    // A dot product above 0.99 means facing within about 8 degrees of the direction of travel.
    EXPECT_GT(glm::dot(agent.transform().Forward(), heading), 0.99f);
    float maxZ = -10.0f;
    for (int i = 0; i < 60 * 10; ++i) {
        rt.Step();
        maxZ = std::max(maxZ, agent.transform().Position().z);
    }
    EXPECT_LT(glm::distance(agent.transform().Position(), glm::vec3(8, 0, -2)), 0.6f);
    EXPECT_GT(maxZ, 2.0f) << "through the gap beyond the wall's end";
}

TEST_F(NavComponentsTest, ADisabledAgentStandsStillAndResumesWhenEnabled) {
    Location({0, 0, 0}, false);
    NavAgent& agent = Agent({-10, 0, 0});
    agent.SetDestination({10, 0, 0});
    rt.Step(60);
    agent.SetEnabled(false);
    const glm::vec3 stopped = agent.transform().Position();
    // It must have covered more than one unit in the first second, or standing still afterwards
    // would prove nothing.
    EXPECT_GT(stopped.x, -9.0f);
    rt.Step(60);
    EXPECT_EQ(agent.transform().Position(), stopped);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(NavWorld::Current().Crowd().AgentCount(), 0) << "its crowd slot is free";
    // No new destination is given: the agent remembers the old one while disabled and takes up the
    // walk again.
    agent.SetEnabled(true);
    rt.Step(60 * 8);
    EXPECT_LT(glm::distance(agent.transform().Position(), glm::vec3(10, 0, 0)), 0.6f);
}

// Held, an agent stands like a post: not pushed by a walker running into it, which goes round it
// instead, and it walks on to its destination once released.
TEST_F(NavComponentsTest, AHeldAgentStandsItsGroundInTheCrowdAndWalksOnWhenReleased) {
    Location({0, 0, 0}, false);
    NavAgent& post = Agent({0, 0, 0});
    NavAgent& walker = Agent({-10, 0, 0});
    post.SetDestination({10, 0, 0});
    // One frame with a destination set, so that the post is held in the middle of a walk.
    rt.Step();
    post.SetHeld(true);
    const glm::vec3 stand = post.transform().Position();
    // The walker's straight line leads right through the post.
    walker.SetDestination({10, 0, 0});
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        rt.Step();
        // Compared exactly in each frame, so even a slight push by the walker fails the test.
        ASSERT_EQ(post.transform().Position(), stand) << "frame " << i;
        closest = std::min(closest, glm::distance(walker.transform().Position(), stand));
    }
    EXPECT_EQ(post.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(NavWorld::Current().Crowd().AgentCount(), 2) << "it keeps its place in the crowd";
    EXPECT_GT(closest, 0.6f) << "the walker steered round it";
    EXPECT_LT(glm::distance(walker.transform().Position(), glm::vec3(10, 0, 0)), 0.6f);
    // Still held after a disable and enable, till it is let go.
    post.SetEnabled(false);
    post.SetEnabled(true);
    rt.Step(60);
    EXPECT_EQ(post.transform().Position(), stand);
    post.SetHeld(false);
    rt.Step(60 * 8);
    // The walker already stands at this destination, so the post may stop further from it than in
    // the other tests.
    EXPECT_LT(glm::distance(post.transform().Position(), glm::vec3(10, 0, 0)), 1.2f);
}

TEST_F(NavComponentsTest, HalvingAnObstacleOpensTheWay) {
    Location({0, 0, 0}, false);
    GameObject& block = scene.CreateGameObject("Block");
    block.transform().SetPosition({0, 0.5f, 0});
    NavObstacle& obstacle = block.AddComponent<NavObstacle>();
    // Centred in the corridor, it leaves 0.3 free on each side, too little for an agent of radius
    // 0.4.
    obstacle.SetSize({2, 1, 9.4f});  // the corridor is 10 wide
    NavAgent& agent = Agent({-8, 0, 0});
    agent.SetDestination({8, 0, 0});
    rt.Step(60 * 8);
    EXPECT_LT(agent.transform().Position().x, -1.0f) << "blocked";
    // With no way through, the agent still goes as near as it can, to the block's face at x = -1
    // less some clearance.
    EXPECT_GT(agent.transform().Position().x, -3.5f) << "walked up to it";
    // Now 4.7 wide, which leaves 2.65 on each side.
    obstacle.SetSize(obstacle.Size() * 0.5f);
    rt.Step(60 * 8);  // no new destination: the changed mesh re-plans the walk
    EXPECT_LT(glm::distance(agent.transform().Position(), glm::vec3(8, 0, 0)), 0.6f);
}

TEST_F(NavComponentsTest, LocationsAddAndRemoveTheirWalkableArea) {
    GameObject& first = Location({0, 0, 0}, false);
    // The second corridor spans x from 15 to 45 and adjoins the first.
    GameObject& second = Location({30, 0, 0}, false);
    EXPECT_TRUE(NavQuery::SamplePosition({30, 0.3f, 0}, 0.5f));
    // The point lies 2 beyond the edge at z = 5, out of reach for a radius of 0.5 but not for 3.
    auto outside = NavQuery::SamplePosition({0, 0, 7}, 0.5f);
    EXPECT_FALSE(outside);
    auto near = NavQuery::SamplePosition({0, 0, 7}, 3.0f);
    ASSERT_TRUE(near);
    EXPECT_LT(near->z, 5.0f);
    Destroy(first);
    rt.Step();
    // Removing one location must take away its own ground only; the mesh is empty once both are
    // gone.
    EXPECT_FALSE(NavQuery::SamplePosition({0, 0, 0}, 0.5f));
    EXPECT_TRUE(NavQuery::SamplePosition({30, 0, 0}, 0.5f));
    Destroy(second);
    rt.Step();
    EXPECT_EQ(NavWorld::Current().Mesh().TileCount(), 0);
}

TEST_F(NavComponentsTest, AnObstacleCarvesAlongItsObjectsTurnedAxes) {
    Location({0, 0, 0}, false);
    GameObject& plank = scene.CreateGameObject("Plank");
    plank.transform().SetPosition({0, 0.5f, 0});
    plank.transform().SetEulerAngles({0, 45, 0});
    plank.AddComponent<NavObstacle>().SetSize({0.4f, 1, 7});  // long along its own z
    rt.Step();
    // The plank reaches 3.5 from its centre, so 3 along it is inside the hole. The same distance
    // across is well clear of it, but would be covered if the hole were the plank's upright
    // bounding box, which reaches about 2.6 in x and z.
    const glm::vec3 along = plank.transform().Forward() * 3.0f;
    const glm::vec3 across = plank.transform().Right() * 3.0f;
    // Height is set to zero to put the query on the ground; both ends are tried, so a hole that is
    // off centre fails too.
    EXPECT_FALSE(NavQuery::SamplePosition(glm::vec3(along.x, 0, along.z), 0.3f));
    EXPECT_FALSE(NavQuery::SamplePosition(glm::vec3(-along.x, 0, -along.z), 0.3f));
    EXPECT_TRUE(NavQuery::SamplePosition(glm::vec3(across.x, 0, across.z), 0.3f));
    EXPECT_TRUE(NavQuery::SamplePosition(glm::vec3(-across.x, 0, -across.z), 0.3f));
}
