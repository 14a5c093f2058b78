/*
 * Runs NavSteering::Separated over a table of cases: the push is added to the desired velocity and
 * the sum is cut to the given speed.
 */
#include "engine/nav/NavSteering.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(NavSteeringTest, SeparationTurnsAndSlowsOnlyAsFarAsThePushGoes) {
    struct Case {
        const char* what;
        glm::vec3 desired;
        glm::vec2 push;  // x, z
        float speed;
        glm::vec3 expected;
    };
    const glm::vec3 ahead(3.5f, 0.0f, 0.0f);
    // A push of 1.875 sideways at 3.5: the direction of (3.5, 1.875), at 3.5.
    const glm::vec3 aside = glm::normalize(glm::vec3(3.5f, 0.0f, 1.875f)) * 3.5f;
    // The speed is only an upper limit: 3.5 + 1 is cut back to 3.5, while (1, 0) pushed by (0, 1)
    // is 1.41 long and stays whole. A limit of 0 cancels the push.
    const Case cases[] = {
        {"no push", ahead, {0.0f, 0.0f}, 3.5f, ahead},
        {"pushed aside keeps its speed", ahead, {0.0f, 1.875f}, 3.5f, aside},
        {"pushed back slows", ahead, {-1.5f, 0.0f}, 3.5f, {2.0f, 0.0f, 0.0f}},
        {"pushed on goes no faster", ahead, {1.0f, 0.0f}, 3.5f, ahead},
        {"slowing at the goal, pushed a little",
         {1.0f, 0.0f, 0.0f},
         {0.0f, 1.0f},
         3.5f,
         {1.0f, 0.0f, 1.0f}},
        {"standing still stays", glm::vec3(0.0f), {0.0f, 1.0f}, 0.0f, glm::vec3(0.0f)},
    };
    for (const Case& c : cases) {
        const glm::vec3 v = NavSteering::Separated(c.desired, c.push, c.speed);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.what;
        // Exact, since a push has no vertical part.
        EXPECT_EQ(v.y, 0.0f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.what;
    }
}
