// Particle effects: bursts and streams, motion, lifetimes, children, copies and drawing.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/TestRuntime.h"

namespace {

using Engine::ParticleEffect;
using Engine::ParticleSettings;

// Minimum and maximum are equal and drag and emit radius are zero, so particles differ only in
// direction and the tests can work out their speed, fall and age by hand.
ParticleSettings Sparks() {
    ParticleSettings s;
    s.burst = 10;
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    s.speedMin = s.speedMax = 2.0f;
    s.gravity = {0, -10, 0};
    s.drag = 0.0f;
    s.emitRadius = 0.0f;
    return s;
}

class ParticleEffects : public ::testing::Test {
protected:
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
};

// The counts assume 60 frames per second: 1 + 14 frames make 0.25 s, 35 make about 0.58 s, past
// the 0.5 s lifetime, and 65 make about 1.08 s, past the one-second duration.
TEST_F(ParticleEffects, ABurstFliesFallsAndDiesAtItsLifetime) {
    auto& o = scene.CreateGameObject("Boom");
    o.GetTransform().SetPosition({0, 5, 0});
    auto& fx = o.AddComponent<ParticleEffect>(Sparks());
    rt.Step();
    ASSERT_EQ(fx.Particles().size(), 10u);
    // One frame of gravity changes the speed by up to 10 / 60, about 0.17, which the tolerance
    // allows for.
    for (const auto& p : fx.Particles())
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 0.2f);
    rt.Step(14);  // 0.25 s
    for (const auto& p : fx.Particles()) {
        // Started at (0, 5, 0) with speed 2 in some direction, pulled down by gravity.
        EXPECT_LT(glm::distance(p.position, glm::vec3(0, 5, 0)),
                  2.0f * 0.25f + 0.5f * 10 * 0.07f + 0.1f);
        // Even a particle thrown straight up at 2 has lost about 2.5 by now, so all of them must
        // be falling; the bound of 0 leaves some slack.
        EXPECT_LT(p.velocity.y, 2.0f - 10 * 0.2f);
    }
    // At half its lifetime a particle is halfway between its start and end size, about 0.175.
    EXPECT_NEAR(fx.SizeOf(fx.Particles()[0]), glm::mix(0.3f, 0.05f, 0.5f), 0.03f);
    rt.Step(20);
    EXPECT_TRUE(fx.Particles().empty());
    EXPECT_TRUE(fx.IsAlive()) << "still within its one-second duration";
    rt.Step(30);
    EXPECT_FALSE(fx.IsAlive());
}

TEST_F(ParticleEffects, StreamsEmitAtTheirRateLoopAndFreezeWhenPaused) {
    ParticleSettings s = Sparks();
    s.burst = 0;
    s.ratePerSecond = 30;
    s.duration = 1.0f;
    // Lifetimes outlast the test, so the particle count equals the number emitted so far.
    s.lifetimeMin = s.lifetimeMax = 10.0f;
    auto& fx = scene.CreateGameObject("Smoke").AddComponent<ParticleEffect>(s);
    rt.Step(30);  // half a second
    EXPECT_NEAR(static_cast<double>(fx.Particles().size()), 15.0, 1.0);
    // 1.5 s have passed but emission ended after 1 s, so the count stays near 30.
    rt.Step(60);
    EXPECT_FALSE(fx.IsEmitting());
    EXPECT_NEAR(static_cast<double>(fx.Particles().size()), 30.0, 1.0);
    const glm::vec3 before = fx.Particles()[0].position;
    // With game time stopped the position must stay exactly equal, not just close.
    Engine::Time::SetTimeScale(0.0f);
    rt.Step(10);
    EXPECT_EQ(fx.Particles()[0].position, before);
    Engine::Time::SetTimeScale(1.0f);

    s.looping = true;
    s.maxParticles = 5;
    auto& looped = scene.CreateGameObject("Looped").AddComponent<ParticleEffect>(s);
    // About 3.3 s at 30 per second would give 100 particles, and none dies in that time, so only
    // the cap can hold the count at 5.
    rt.Step(200);
    EXPECT_TRUE(looped.IsEmitting());
    EXPECT_EQ(looped.Particles().size(), 5u) << "the cap holds";
}

TEST_F(ParticleEffects, PlayAndStopReachChildrenAndCopiesStartFresh) {
    ParticleSettings s = Sparks();
    s.playOnAwake = false;
    auto& parent = scene.CreateTemplate("Explosion");
    parent.AddComponent<ParticleEffect>(s);
    parent.CreateChild("Smoke").AddComponent<ParticleEffect>(s);
    // Copies of the template play on their own as told by their settings: here not at all.
    auto& copy = Engine::Instantiate(parent);
    rt.Step();
    auto* root = copy.GetComponent<ParticleEffect>();
    auto* child = copy.FindChild("Smoke")->GetComponent<ParticleEffect>();
    EXPECT_TRUE(root->Particles().empty());
    // Playing the root starts the child too, and the burst is there at once, without a frame in
    // between.
    root->Play();
    EXPECT_EQ(child->Particles().size(), 10u);
    root->Stop(true, true);
    EXPECT_TRUE(child->Particles().empty());
    EXPECT_FALSE(child->IsEmitting());
    // Playing the child does not reach up to its parent.
    child->Play(false);
    EXPECT_TRUE(root->Particles().empty());

    // Settings are checked when set: a minimum above its maximum or a negative burst throws.
    ParticleSettings bad = Sparks();
    bad.lifetimeMin = 2;
    bad.lifetimeMax = 1;
    EXPECT_THROW(root->SetSettings(bad), Engine::ArgumentError);
    bad = Sparks();
    bad.burst = -1;
    EXPECT_THROW(root->SetSettings(bad), Engine::ArgumentError);
}

TEST_F(ParticleEffects, ParticlesDrawAsOneInstancedBatchInWorldSpace) {
    auto& o = scene.CreateGameObject("Boom");
    o.GetTransform().SetLocalScale({5, 5, 5});  // the emitter's scale does not size particles
    auto& fx = o.AddComponent<ParticleEffect>(Sparks());
    rt.Step();
    Engine::RenderQueue queue;
    queue.Collect(scene, Engine::RenderView{});
    auto batches = queue.Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_TRUE(batches[0]->unlit);
    EXPECT_TRUE(batches[0]->transparent);  // the colour fades out
    ASSERT_EQ(batches[0]->instances.size(), 10u);
    const auto& first = batches[0]->instances[0];
    // The first matrix entry is the scale along x. Had the emitter's scale of 5 come through, it
    // would be five times the particle's size.
    EXPECT_NEAR(first.model[0][0], fx.SizeOf(fx.Particles()[0]), 1e-6f);
    // The last column of the matrix is the translation, which must be the particle's own world
    // position.
    EXPECT_EQ(glm::vec3(first.model[3]), fx.Particles()[0].position);
    Engine::RenderView hidden;
    hidden.cullingMask = 0;
    // Collecting again replaces the earlier contents, so an empty mask leaves no batches.
    queue.Collect(scene, hidden);
    EXPECT_TRUE(queue.Batches().empty());
}

}  // namespace
