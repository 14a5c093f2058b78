// Sampling a track: before, on, between and after its keys, keys sharing a time, and tracks
// whose keys all hold one value.

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::AnimationClip;
using Engine::AnimationTrack;
using Engine::KeyInterpolation;

TEST(AnimationTracks, SampleTheSegmentHoldingTheTime) {
    AnimationClip clip("C", 2.0f, false);
    // Two keys at 0.5: the value jumps there, and the later key wins from that time on.
    clip.Move("Arm",
              {{0.0f, {0, 0, 0}}, {0.5f, {10, 0, 0}}, {0.5f, {20, 0, 0}}, {1.0f, {40, 0, 0}}},
              KeyInterpolation::Linear);
    const AnimationTrack& track = clip.Tracks().front();
    const struct {
        float time;
        float x;
    } cases[] = {{-1.0f, 0}, {0.0f, 0},   {0.25f, 5}, {0.49f, 9.8f},
                 {0.5f, 20}, {0.75f, 30}, {1.0f, 40}, {1.5f, 40}};
    for (const auto& c : cases)
        EXPECT_NEAR(track.SampleVector(c.time).x, c.x, 1e-4f) << "at " << c.time;
}

TEST(AnimationTracks, ConstantTracksGiveTheirValueAndRotationsTurnTheShortWay) {
    AnimationClip clip("C", 1.0f, true);
    clip.Rotate("Head", {{0.0f, {0, 30, 0}}, {0.4f, {0, 30, 0}}, {1.0f, {0, 30, 0}}});
    clip.Rotate("Arm", {{0.0f, {0, 10, 0}}, {1.0f, {0, 350, 0}}}, KeyInterpolation::Linear);
    clip.Scale("Leg", {{0.0f, {2, 2, 2}}, {1.0f, {2, 2, 2}}});
    const auto& tracks = clip.Tracks();
    const glm::quat held = Engine::Transform::FromEuler({0, 30, 0});
    for (float t : {0.0f, 0.2f, 0.7f, 1.0f}) {
        EXPECT_LT(1.0f - std::abs(glm::dot(tracks[0].SampleRotation(t), held)), 1e-6f) << t;
        EXPECT_EQ(tracks[2].SampleVector(t), glm::vec3(2)) << t;
    }
    // Halfway from 10 to 350 degrees the short way is 0, not 180.
    const glm::vec3 half = Engine::Transform::ToEuler(tracks[1].SampleRotation(0.5f));
    EXPECT_NEAR(std::fmod(half.y + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
}

}  // namespace
