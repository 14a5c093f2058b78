// Every unit look on one picture, drawn offscreen: the teams must read apart at a glance.

#include <gtest/gtest.h>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/OffscreenRun.h"
#include "game/Visual/Looks/LookKit.h"
#include "game/Visual/Looks/UnitLooks.h"
#include "game/Visual/Looks/WorldPalette.h"

namespace {

using Korvane::Core::LocationType;
using Korvane::Core::Team;
using Korvane::Visual::UnitLook;
using Korvane::Visual::UnitLookKind;
using Korvane::Visual::UnitLooks;

struct Row {
    UnitLookKind kind;
    Team team;
};
const Row ROWS[] = {
    {UnitLookKind::Barricade, Team::Player},     {UnitLookKind::Melee, Team::Player},
    {UnitLookKind::Ranged, Team::Player},        {UnitLookKind::Tank, Team::Player},
    {UnitLookKind::Ninja, Team::Player},         {UnitLookKind::EnemyStandard, Team::Enemy},
    {UnitLookKind::EnemyAxe, Team::Enemy},       {UnitLookKind::EnemyChainsaw, Team::Enemy},
};

glm::vec3 Slot(int row, int column) {
    return {(static_cast<float>(column) - 1.5f) * 2.6f, 0.0f, static_cast<float>(7 - row) * 2.6f};
}

void BuildGallery(Engine::Scene& scene, LocationType world) {
    auto& camera = scene.CreateGameObject("Camera");
    camera.GetTransform().SetPosition({0, 15, -12});
    camera.GetTransform().SetEulerAngles({42, 0, 0});
    camera.AddComponent<Engine::Camera>().SetFieldOfView(55);
    auto& sun = scene.CreateGameObject("Sun").AddComponent<Engine::DirectionalLight>();
    Korvane::Visual::WorldPalette::Apply(world, Engine::Runtime::Current().Service<Engine::RenderSettings>(),
                                         &sun);
    const auto& palette = Korvane::Visual::WorldPalette::Of(world);
    auto& ground = scene.CreateGameObject("Ground");
    Korvane::Visual::LookKit::Part(ground, "Top", Engine::PrimitiveKind::Box, {0, -0.5f, 9}, {14, 1, 26},
                                   Korvane::Visual::LookKit::Paint(palette.ground));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c) {
            auto& unit = scene.CreateGameObject(UnitLooks::KindName(ROWS[r].kind));
            unit.GetTransform().SetPosition(Slot(r, c));
            // Face the camera.
            unit.GetTransform().SetEulerAngles({0, 180, 0});
            unit.AddComponent<Engine::BlobShadow>().SetRadius(0.7f);
            UnitLooks::Build(unit, UnitLook{ROWS[r].team, ROWS[r].kind, c + 1});
        }
}

TEST(LookGallery, PlayerBlueAndEnemyRedReadApartOnEveryWorld) {
    REQUIRE_OFFSCREEN_GL();
    for (LocationType world : {LocationType::City, LocationType::Winter, LocationType::Japan}) {
        SCOPED_TRACE(static_cast<int>(world));
        Testing::TestRuntime rt;
        Engine::Camera* camera = nullptr;
        auto result = Testing::RunOffscreen(rt, [&](Engine::Scene& scene) {
            BuildGallery(scene, world);
            camera = scene.Find("Camera")->GetComponent<Engine::Camera>();
        });
        ASSERT_EQ(result.exitCode, 0);
        const auto& picture = result.picture;
        auto blue = Engine::PixelBuffer::Hue(205, 235, 0.45f);
        auto red = Engine::PixelBuffer::Hue(350, 12, 0.55f);
        auto at = [&](int row, int column) {
            glm::vec3 s = camera->WorldToScreenPoint(Slot(row, column) + glm::vec3(0, 1.1f, 0));
            glm::ivec2 p(static_cast<int>(s.x), picture.Height() - 1 - static_cast<int>(s.y));
            return Engine::PixelRect{p.x - 18, p.y - 30, p.x + 18, p.y + 30};
        };
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(c + 1);
            // Player soldiers wear blue and no red; enemy soldiers the other way round.
            EXPECT_GT(picture.Fraction(at(1, c), blue), 0.08);
            EXPECT_LT(picture.Fraction(at(1, c), red), 0.02);
            EXPECT_GT(picture.Fraction(at(5, c), red), 0.08);
            EXPECT_LT(picture.Fraction(at(5, c), blue), 0.02);
        }
        // Instancing: the whole gallery is the sky, the primitives (lit and glowing) and the
        // shadows.
        EXPECT_LE(result.frames.back().sceneDrawCalls, 10);
    }
}

}  // namespace
