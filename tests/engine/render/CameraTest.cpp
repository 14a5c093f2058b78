/*
 * Checks the camera's mapping between world, screen and rays, and which camera counts as the main
 * one. The fixture builds one tilted camera and a 540 x 960 screen before each test body runs.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "support/TestRuntime.h"

using namespace Engine;

namespace {

struct CameraTest : ::testing::Test {
    Testing::TestRuntime rt;
    Scene& scene = rt.Empty();
    // Runs while the fixture is constructed and uses scene, so it must stay declared after it.
    // This also makes it the first camera in the scene.
    Camera& camera = [this]() -> Camera& {
        GameObject& o = scene.CreateGameObject("Main Camera");
        o.transform().SetPosition({2, 10, -8});
        o.transform().SetEulerAngles({40, 15, 0});  // looking down at the field
        return o.AddComponent<Camera>();
    }();
    // The screen size is set on the class, not on one camera, so each test sets it anew.
    void SetUp() override { Camera::SetScreenSize({540, 960}); }
};

}  // namespace

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    ASSERT_EQ(Camera::Main(), &camera);
    for (const glm::vec3 world :
         {glm::vec3(0, 0, 0), glm::vec3(5, 0, 12), glm::vec3(-3, 2, 4), glm::vec3(2, 10, 30)}) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // Needs the depth in screen.z; x and y alone would fit every point along the ray.
        const glm::vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f) << world.x << "," << world.z;
        // The ray through the pixel passes through the point.
        const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        const glm::vec3 toPoint = world - ray.origin;
        // With a unit direction, the length of the cross product is the point's distance from the
        // ray's line. It says nothing about which side of the origin the point lies on, so the dot
        // product checks that it is ahead.
        EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-3f);
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
    }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndDepthIsAlongForward) {
    Transform& t = camera.transform();
    const glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;
    const glm::vec3 centre = camera.WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera.WorldToScreenPoint(ahead + t.Up()).y, 480.0f);
    EXPECT_GT(camera.WorldToScreenPoint(ahead + t.Right()).x, 270.0f);
    const Ray ray = camera.ScreenPointToRay({270, 480});
    EXPECT_NEAR(glm::dot(ray.direction, t.Forward()), 1.0f, 1e-5f);
    // Rays start on the near plane. Through the centre, that is exactly the near distance from the
    // camera.
    EXPECT_NEAR(glm::distance(ray.origin, t.Position()), camera.NearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    Camera& other = scene.CreateGameObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &other);
    other.SetIsMain(false);
    // One camera is disabled and the other is not marked main, so none is left.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_TRUE(camera.SeesLayer(5));
    camera.SetCullingMask(1u << 3);
    // The mask has just bit 3 set, so layer 5 is hidden.
    EXPECT_FALSE(camera.SeesLayer(5));
    EXPECT_THROW(camera.SetClipPlanes(1.0f, 0.5f), ArgumentError);
}
