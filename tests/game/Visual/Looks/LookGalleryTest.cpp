// Every unit look on one picture, drawn offscreen: the teams must read apart at a glance.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRun.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "game/Visual/Looks/LookKit.h"
#include "game/Visual/Looks/UnitLooks.h"
#include "game/Visual/Looks/WorldPalette.h"

namespace {

using Korvane::Core::LocationType;
using Korvane::Core::Team;
using Korvane::Visual::UnitLook;
using Korvane::Visual::UnitLookKind;
using Korvane::Visual::UnitLooks;

// Two sheets of seven rows: one row per unit template, one column per skin level.
const std::vector<std::vector<const char*>> SHEETS = {
    {"Barricade_1", "Barricade_2", "Barricade_3", "Melee_1", "Melee_2", "Melee_3", "Melee_4"},
    {"Ranged_1", "Ranged_2", "Tank", "NinjaTPose", "Enemy_Standard", "Enemy_Axe", "Enemy_Chainsaw"},
};

// Gives the floor position of one unit. Columns 0 to 3 land at x = -3.9, -1.3, 1.3 and 3.9,
// centred on the camera; row 0 is the farthest at z = 16.8 and row 6 the nearest at z = 0.
// Building and measuring both go through this function, so the spacing can change without the test
// looking in the wrong place.
glm::vec3 Slot(int row, int column) {
    return {(static_cast<float>(column) - 1.5f) * 2.6f, 0.0f, static_cast<float>(6 - row) * 2.8f};
}

void BuildGallery(Engine::Scene& scene, const std::vector<const char*>& rows, LocationType world) {
    // The test looks this object up by the name "Camera" to project the slots, so the name has to
    // stay the same in both places.
    auto& camera = scene.CreateGameObject("Camera");
    camera.GetTransform().SetPosition({0, 14, -11});
    camera.GetTransform().SetEulerAngles({42, 0, 0});
    camera.AddComponent<Engine::Camera>().SetFieldOfView(55);
    auto& sun = scene.CreateGameObject("Sun").AddComponent<Engine::DirectionalLight>();
    // The palette writes to the current runtime's render settings and to the sun, so a runtime
    // must be live and the light must already exist when this is called.
    Korvane::Visual::WorldPalette::Apply(
        world, Engine::Runtime::Current().Service<Engine::RenderSettings>(), &sun);
    const auto& palette = Korvane::Visual::WorldPalette::Of(world);
    auto& ground = scene.CreateGameObject("Ground");
    // The box is 1 high and centred at y = -0.5, which puts its top at 0, the height at which the
    // slots place the units.
    Korvane::Visual::LookKit::Part(ground, "Top", Engine::PrimitiveKind::Box, {0, -0.5f, 8},
                                   {14, 1, 26}, Korvane::Visual::LookKit::Paint(palette.ground));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c) {
            auto& unit = scene.CreateGameObject(rows[r]);
            unit.GetTransform().SetPosition(Slot(static_cast<int>(r), c));
            // Face the camera.
            unit.GetTransform().SetEulerAngles({0, 180, 0});
            unit.AddComponent<Engine::BlobShadow>().SetRadius(0.7f);
            // Columns count from 0 and skin levels from 1, so column c shows skin c + 1.
            UnitLooks::Build(unit, UnitLooks::ForTemplate(rows[r], c + 1));
        }
}

TEST(LookGallery, PlayerBlueAndEnemyRedReadApartOnEveryWorld) {
    REQUIRE_OFFSCREEN_GL();
    for (LocationType world : {LocationType::City, LocationType::Winter, LocationType::Japan}) {
        for (const auto& rows : SHEETS) {
            SCOPED_TRACE(static_cast<int>(world));
            // Each combination of world and sheet gets a fresh runtime, so objects and render
            // settings do not carry over from one picture to the next.
            Testing::TestRuntime rt;
            // Filled in by the build callback and used after the run to find the units in the
            // picture. It points into the scene, so it may only be used while this iteration's
            // runtime is alive.
            Engine::Camera* camera = nullptr;
            auto result = Testing::RunOffscreen(rt, [&](Engine::Scene& scene) {
                BuildGallery(scene, rows, world);
                camera = scene.Find("Camera")->GetComponent<Engine::Camera>();
            });
            ASSERT_EQ(result.exitCode, 0);
            const auto& picture = result.picture;
            auto blue = Engine::PixelBuffer::Hue(205, 235, 0.45f);
            // This hue range wraps round the end of the colour circle: it goes from 350 through 0
            // to 12.
            auto red = Engine::PixelBuffer::Hue(350, 12, 0.55f);
            // Returns the 32 by 52 pixel box around a unit's chest, taken as 1.1 above its slot.
            // Screen y grows upwards while picture rows grow downwards, hence the flip: in a
            // picture 960 high, a screen y of 700 becomes row 259.
            auto at = [&](std::size_t row, int column) {
                glm::vec3 s = camera->WorldToScreenPoint(Slot(static_cast<int>(row), column) +
                                                         glm::vec3(0, 1.1f, 0));
                glm::ivec2 p(static_cast<int>(s.x), picture.Height() - 1 - static_cast<int>(s.y));
                return Engine::PixelRect{p.x - 16, p.y - 26, p.x + 16, p.y + 26};
            };
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // Only the kind and the team are read from this look, so level 1 can stand in for
                // the whole row.
                const UnitLook look = UnitLooks::ForTemplate(rows[r], 1);
                // Soldiers only: a barricade's flag or a tank's hull is too small or too flat here.
                if (look.kind == UnitLookKind::Barricade || look.kind == UnitLookKind::Tank ||
                    look.kind == UnitLookKind::Ninja)
                    continue;
                const bool player = look.team == Team::Player;
                for (int c = 0; c < 4; ++c) {
                    SCOPED_TRACE(std::string(rows[r]) + " skin " + std::to_string(c + 1));
                    // Both checks are needed: the unit's own colour must fill more than 6 percent
                    // of its box, and the other team's colour must stay under 2 percent, so a unit
                    // showing plenty of both would still fail.
                    EXPECT_GT(picture.Fraction(at(r, c), player ? blue : red), 0.06);
                    EXPECT_LT(picture.Fraction(at(r, c), player ? red : blue), 0.02);
                }
            }
            // Instancing: the whole gallery is the sky, the primitives (lit and glowing) and
            // the shadows.
            EXPECT_LE(result.frames.back().sceneDrawCalls, 10);
        }
    }
}

// The variant is the number in the name less one, so "Barricade_3" gives 2, and a name without a
// number gives 0. The skin level is not part of the name and must come back exactly as it was
// passed in.
TEST(UnitLooks, TemplateNamesMapToKindsTeamsAndVariants) {
    struct Case {
        const char* name;
        UnitLookKind kind;
        Team team;
        int variant;
    };
    const Case cases[] = {
        {"Barricade_3", UnitLookKind::Barricade, Team::Player, 2},
        {"Melee_1", UnitLookKind::Melee, Team::Player, 0},
        {"Ranged_2", UnitLookKind::Ranged, Team::Player, 1},
        {"Tank", UnitLookKind::Tank, Team::Player, 0},
        {"Enemy_Chainsaw", UnitLookKind::EnemyChainsaw, Team::Enemy, 0},
        {"NinjaTPose", UnitLookKind::Ninja, Team::Player, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitLook look = UnitLooks::ForTemplate(c.name, 3);
        EXPECT_EQ(look.kind, c.kind);
        EXPECT_EQ(look.team, c.team);
        EXPECT_EQ(look.variant, c.variant);
        EXPECT_EQ(look.skinLevel, 3);
    }
    // These cover a number past the end, a number below 1, a missing number, a known name with an
    // extra letter, and an empty name. None of them may fall back to a default look.
    for (const char* bad : {"Melee_5", "Ranged_0", "Barricade_", "Tanks", ""})
        EXPECT_THROW(UnitLooks::ForTemplate(bad, 1), Engine::ArgumentError) << bad;
}

TEST(UnitLooks, EveryLookBuildsItsPartsAndFlashesAsOne) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    // Goes through each listed kind with all its variants and the four skin levels. The team is
    // Enemy throughout, even for the player's kinds, so Build has to accept a team that does not
    // match the kind. A new kind must be added to this list to be covered.
    for (UnitLookKind kind :
         {UnitLookKind::Barricade, UnitLookKind::Melee, UnitLookKind::Ranged, UnitLookKind::Tank,
          UnitLookKind::EnemyStandard, UnitLookKind::EnemyAxe, UnitLookKind::EnemyChainsaw,
          UnitLookKind::Ninja})
        for (int variant = 0; variant < UnitLooks::VariantCount(kind); ++variant)
            for (int level = 1; level <= 4; ++level) {
                SCOPED_TRACE(UnitLooks::KindName(kind) + " " + std::to_string(variant) + " " +
                             std::to_string(level));
                auto& unit = scene.CreateGameObject("Unit");
                auto parts = UnitLooks::Build(unit, {Team::Enemy, kind, level, variant});
                ASSERT_NE(parts.body, nullptr);
                ASSERT_NE(parts.root, nullptr);
                EXPECT_EQ(parts.root->Parent(), &unit);
                // Barricades are exempt, as they need no weapon; for the other kinds the weapon,
                // its root and the shot point must all be set.
                if (kind != UnitLookKind::Barricade) {
                    EXPECT_NE(parts.weapon, nullptr);
                    EXPECT_NE(parts.weaponRoot, nullptr);
                    EXPECT_NE(parts.shotPoint, nullptr);
                }
                // Every part draws a shared primitive, so looks batch across units.
                for (auto* r : unit.GetComponentsInChildren<Engine::MeshRenderer>()) {
                    // Meshes are compared by identity, so a part with its own copy of a box would
                    // fail even though it looks the same.
                    bool shared = false;
                    for (auto p : {Engine::PrimitiveKind::Box, Engine::PrimitiveKind::Sphere,
                                   Engine::PrimitiveKind::Cylinder, Engine::PrimitiveKind::Cone,
                                   Engine::PrimitiveKind::Capsule, Engine::PrimitiveKind::Plane})
                        shared = shared || r->GetMesh() == Engine::MeshFactory::Shared(p);
                    EXPECT_TRUE(shared) << r->Owner().Name();
                }
                // The flash on the body colours the parts that follow it, and nothing else.
                std::vector<Engine::MeshRenderer*> followers;
                for (auto* r : unit.GetComponentsInChildren<Engine::MeshRenderer>())
                    if (r->MaterialSource() == parts.body) followers.push_back(r);
                // Only the body's material is changed. The followers were gathered beforehand and
                // are not touched, so they can turn white only by taking their colour from the
                // body.
                parts.body->GetMaterial().SetColor({1, 1, 1, 1});
                for (auto* r : followers)
                    EXPECT_EQ(r->DrawColor(), glm::vec4(1, 1, 1, 1));
            }
    auto& unit = scene.CreateGameObject("Unit");
    EXPECT_THROW(UnitLooks::Build(unit, {Team::Player, UnitLookKind::Melee, 5, 0}),
                 Engine::ArgumentError);
    EXPECT_THROW(UnitLooks::Build(unit, {Team::Player, UnitLookKind::Tank, 1, 1}),
                 Engine::ArgumentError);
    // Both rejected calls used this same unit, with a level above 4 and a tank variant past the
    // only one, 0. Build has to check its arguments before it adds anything, or a refused look
    // would leave children behind.
    EXPECT_EQ(unit.ChildCount(), 0u);
}

}  // namespace
