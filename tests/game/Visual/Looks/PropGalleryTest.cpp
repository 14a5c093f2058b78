// The props of each world on their ground, merged by static batching and drawn offscreen.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRun.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatcher.h"
#include "game/Visual/Looks/PropLooks.h"
#include "game/Visual/Looks/WorldPalette.h"

namespace {

using Korvane::Core::LocationType;
using Korvane::Visual::GroundKind;
using Korvane::Visual::PropKind;
using Korvane::Visual::PropLooks;

// One prop to build, given by the centre and the full size of its box. In the lists below the
// centre's y is half the height, so a building 8 high has its centre at 4 and stands on the ground
// at 0; keep that relation when resizing a prop.
struct Placed {
    PropKind kind;
    glm::vec3 center;
    glm::vec3 size;
};

std::vector<Placed> PropsOf(LocationType world) {
    switch (world) {
        case LocationType::City:
            return {{PropKind::Building, {-7, 4, 6}, {4, 8, 6}},
                    {PropKind::Building, {7, 3, 8}, {4, 6, 5}},
                    {PropKind::Lamp, {-3.5f, 1.5f, 2}, {0.6f, 3, 0.6f}},
                    {PropKind::Car, {3, 0.6f, 1}, {1.6f, 1.2f, 3}},
                    {PropKind::Fountain, {0, 0.75f, 9}, {3, 1.5f, 3}}};
        case LocationType::Winter:
            return {{PropKind::Pine, {-6, 2.5f, 6}, {2.4f, 5, 2.4f}},
                    {PropKind::Pine, {6, 2, 3}, {2, 4, 2}},
                    {PropKind::Snowman, {-2.5f, 1, 1}, {1.2f, 2, 1.2f}},
                    {PropKind::Ice, {3, 0.75f, 0}, {2, 1.5f, 2}},
                    {PropKind::Tower, {0, 4, 10}, {3, 8, 3}}};
        case LocationType::Japan:
            return {{PropKind::Torii, {0, 3, 4}, {6, 6, 1}},
                    {PropKind::Lantern, {-4, 1, 1}, {0.8f, 2, 0.8f}},
                    {PropKind::Sakura, {5, 2.5f, 6}, {3, 5, 3}},
                    {PropKind::Bridge, {-5, 0.2f, 7}, {2.5f, 0.4f, 5}},
                    {PropKind::Temple, {0, 3, 11}, {7, 6, 5}}};
    }
    // Reached for a world without a case above. The scene would then have its ground but no props.
    return {};
}

TEST(PropGallery, EachWorldBatchesIntoOneMeshAndShowsItsGround) {
    REQUIRE_OFFSCREEN_GL();
    for (LocationType world : {LocationType::City, LocationType::Winter, LocationType::Japan}) {
        SCOPED_TRACE(static_cast<int>(world));
        Testing::TestRuntime rt;
        // Declared outside the callback because the merge happens while the scene is being built,
        // but its result is checked after the run.
        Engine::StaticBatchResult batch;
        auto result = Testing::RunOffscreen(rt, [&](Engine::Scene& scene) {
            auto& camera = scene.CreateGameObject("Camera");
            camera.GetTransform().SetPosition({0, 11, -13});
            camera.GetTransform().SetEulerAngles({32, 0, 0});
            camera.AddComponent<Engine::Camera>();
            auto& sun = scene.CreateGameObject("Sun").AddComponent<Engine::DirectionalLight>();
            Korvane::Visual::WorldPalette::Apply(
                world, Engine::Runtime::Current().Service<Engine::RenderSettings>(), &sun);
            auto& location = scene.CreateGameObject("Location");
            // The three grounds are kept from sharing a surface. This one has its top at 0, the
            // placeable one at 0.01, and the finish line reaches from 0 to 0.02; equal heights
            // would make overlapping faces flicker.
            PropLooks::BuildGround(location, GroundKind::Walkable, world, {0, -0.5f, 5},
                                   {18, 1, 30});
            PropLooks::BuildGround(location, GroundKind::Placeable, world, {0, -0.49f, -2},
                                   {8, 1, 4});
            PropLooks::BuildGround(location, GroundKind::FinishLine, world, {0, 0.01f, -4.5f},
                                   {8, 0.02f, 0.4f});
            for (const Placed& p : PropsOf(world))
                PropLooks::Build(location, p.kind, world, p.center, p.size);
            // The merge works on what is already under the location, so it has to come after the
            // grounds and props have been built.
            batch = Engine::StaticBatcher::Combine(location);
        });
        ASSERT_EQ(result.exitCode, 0);
        // The location is put together from eight Build calls, three grounds and five props, so
        // passing 20 requires some of them to add several renderers each, and those must have been
        // merged.
        EXPECT_GT(batch.mergedRenderers, 20u);
        // Sky, the merged location, and at most the glowing parts kept out of the batch.
        EXPECT_LE(result.frames.back().sceneDrawCalls, 4);
        const auto& palette = Korvane::Visual::WorldPalette::Of(world);
        const auto ground = glm::u8vec3(glm::vec3(palette.ground) * 255.0f);
        // The near ground, lit: within the range of its colour under sun and shade.
        glm::dvec3 mean = result.picture.MeanColor(
            Engine::PixelRect::Fractions(540, 960, 0.05f, 0.9f, 0.2f, 0.97f));
        // Compares red's share of the total instead of red itself, so the brightness of the light
        // cancels out: (100, 80, 60) and the half as bright (50, 40, 30) both give about 0.417.
        // The leading 0.0 turns the sum of bytes into a floating point one; without it the
        // division would be between integers and give 0 or 1.
        EXPECT_NEAR(mean.x / (mean.x + mean.y + mean.z),
                    ground.x / (0.0 + ground.x + ground.y + ground.z), 0.04);
    }
}

}  // namespace
