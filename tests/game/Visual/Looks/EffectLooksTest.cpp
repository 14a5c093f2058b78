// The battle's effects: the explosion goes off with its parts and shows fire where it burst.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/OffscreenRun.h"
#include "engine/scene/SceneManager.h"
#include "game/Visual/Looks/EffectLooks.h"
#include "game/Visual/Looks/LookKit.h"

namespace {

using Korvane::Visual::EffectLooks;

TEST(EffectLooks, CopiesOfTheExplosionTemplateGoOffWhereTheyAreCreated) {
    Testing::TestRuntime rt;
    auto& scene = rt.Empty();
    auto& holder = scene.CreateTemplate("ExplosionTemplate");
    EffectLooks::Explosion(holder);
    // Passing true makes the search include inactive children, so the check reaches the effects on
    // the template itself. They must not be playing, since only copies are meant to go off.
    EXPECT_FALSE(holder.GetComponentInChildren<Engine::ParticleEffect>(true)->IsAlive());
    auto& copy = Engine::Instantiate(holder, {5, 0, 5}, glm::quat(1, 0, 0, 0));
    rt.Step();
    auto effects = copy.GetComponentsInChildren<Engine::ParticleEffect>();
    ASSERT_EQ(effects.size(), 3u);  // fire, smoke, debris
    for (auto* e : effects) {
        ASSERT_FALSE(e->Particles().empty());
        // The first particle of each effect must lie within 1.5 units of (5, 0, 5). One emitted
        // around the origin would be about 7.07 units away and fail.
        EXPECT_LT(glm::distance(e->Particles()[0].position, glm::vec3(5, 0, 5)), 1.5f);
    }
    // Three seconds is the limit for the effects to burn out. The pointers collected above are
    // read again afterwards, so the copy must still exist then.
    rt.StepSeconds(3.0f);
    for (auto* e : effects)
        EXPECT_FALSE(e->IsAlive());
}

TEST(EffectLooks, AnExplosionShowsFireInThePicture) {
    REQUIRE_OFFSCREEN_GL();
    Testing::TestRuntime rt;
    auto result = Testing::RunOffscreen(
        rt,
        [](Engine::Scene& scene) {
            auto& camera = scene.CreateGameObject("Camera");
            camera.GetTransform().SetPosition({0, 6, -10});
            camera.GetTransform().SetEulerAngles({25, 0, 0});
            camera.AddComponent<Engine::Camera>();
            auto& ground = scene.CreateGameObject("Ground");
            Korvane::Visual::LookKit::Part(ground, "Top", Engine::PrimitiveKind::Box, {0, -0.5f, 0},
                                           {30, 1, 30},
                                           Korvane::Visual::LookKit::Paint({0.5f, 0.5f, 0.5f, 1}));
            EffectLooks::Explosion(scene.CreateGameObject("Boom"));
        },
        8);
    ASSERT_EQ(result.exitCode, 0);
    // Hues 15 to 55 run from orange to yellow. The measured box spans 162 to 378 across and 384 to
    // 672 down, around the middle of the 540 by 960 picture, and over a twentieth of it must
    // match.
    auto fire = Engine::PixelBuffer::Hue(15, 55, 0.5f, 0.7f);
    EXPECT_GT(result.picture.Fraction(
                  Engine::PixelRect::Fractions(540, 960, 0.3f, 0.4f, 0.7f, 0.7f), fire),
              0.05);
}

}  // namespace
