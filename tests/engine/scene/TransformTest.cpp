/*
 * Checks the math of object transforms: angles, parent and child composition, aiming, the world
 * matrix and the detection of changes. Most tests place one or two objects in an empty scene, set
 * local or world values and read the result back in the other space. Comparisons allow a small
 * tolerance, except for the world matrix, which has to match to the last bit. The change test
 * works against a clock that is read before a change and handed back afterwards.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "support/TestRuntime.h"

namespace {

// Compares per axis, so a failure shows which coordinate is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, EulerAnglesRoundTripInZxyOrder) {
    const glm::vec3 cases[] = {{0, 0, 0},  {30, 0, 0},    {0, 90, 0},
                               {0, 0, 45}, {10, 200, 30}, {350, 15, 300}};
    for (const glm::vec3& e : cases) {
        glm::vec3 back = Engine::Transform::ToEuler(Engine::Transform::FromEuler(e));
        glm::quat a = Engine::Transform::FromEuler(e), b = Engine::Transform::FromEuler(back);
        // Different angle triples can describe the same turn, so the rotations are compared
        // instead of the angles. A quaternion and its negative are the same rotation, hence the
        // absolute value: 1 means equal.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // Angles come back in the range from 0 up to but not including 360, so a slight turn
            // backwards reads as 350 and not as -10.
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Yaw 90 turns forward (+z) to +x; pitch 90 turns it down.
    ExpectNear(Engine::Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(Engine::Transform::FromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(Engine::Transform::ToEuler(Engine::Transform::FromEuler({10, 200, 30})),
               {10, 200, 30});
}

TEST(Transform, HierarchyComposesPositionRotationScale) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    auto& parent = scene.CreateGameObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = parent.CreateChild("child");
    child.GetTransform().SetLocalPosition({0, 0, 1});

    // Scale is applied first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the
    // yaw of 90 turns it to (2, 0, 0), and adding (10, 0, 0) gives 12.
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    child.GetTransform().SetPosition({10, 5, 0});
    // The world offset from the parent is (0, 5, 0). The yaw leaves y alone, and dividing by the
    // parent's scale of 2 gives 2.5.
    ExpectNear(child.GetTransform().LocalPosition(), {0, 2.5f, 0});

    // Reparenting to the root keeps the world pose.
    child.SetParent(nullptr);
    ExpectNear(child.GetTransform().Position(), {10, 5, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    // The child's own scale was 1; it takes over the parent's 2 so that its world size stays the
    // same.
    ExpectNear(child.GetTransform().LocalScale(), {2, 2, 2});
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Testing::TestRuntime rt;
    auto& object = rt.Empty().CreateGameObject("eye");
    object.GetTransform().SetPosition({0, 10, -10});
    object.GetTransform().LookAt({0, 0, 0});
    ExpectNear(object.GetTransform().Forward(), glm::normalize(glm::vec3(0, -10, 10)));
    // The target lies 10 below and 10 ahead, which is a pitch of 45 degrees. Positive pitch looks
    // down.
    ExpectNear(object.GetTransform().EulerAngles(), {45, 0, 0});
}

TEST(Transform, WorldMatrixIsExactlyTranslateRotateScaleDownTheChain) {
    // Exact equality: collision boxes compare matrices bit for bit from one frame to the next.
    Testing::TestRuntime rt;
    auto& root = rt.Empty().CreateGameObject("root");
    root.GetTransform().SetLocalPosition({3.1f, -0.7f, 12.9f});
    root.GetTransform().SetLocalEulerAngles({0, 37.3f, 0});
    root.GetTransform().SetLocalScale({1.3f, 0.9f, 2.2f});
    auto& child = root.CreateChild("child");
    child.GetTransform().SetLocalPosition({-0.3f, 1.7f, 0.45f});
    child.GetTransform().SetLocalEulerAngles({12.5f, 200.1f, 33.3f});
    child.GetTransform().SetLocalScale({0.5f, -1.5f, 0.75f});
    // Builds the matrix in the same order of multiplication that the engine has to use. Float
    // rounding depends on that order, so a result that is equal on paper could still differ in its
    // last bits.
    auto composed = [](const Engine::Transform& t) {
        return glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
               glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1.0f), t.LocalScale());
    };
    // The parent stands on the left, so a point passes through the child's matrix first.
    const glm::mat4 expected = composed(root.GetTransform()) * composed(child.GetTransform());
    const glm::mat4 world = child.GetTransform().LocalToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(world[c][r], expected[c][r]) << "column " << c << ", row " << r;
}

TEST(Transform, ChangedSinceSeesItsOwnChangesItsParentsAndReparenting) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    auto& parent = scene.CreateGameObject("parent");
    auto& other = scene.CreateGameObject("other");
    auto& child = parent.CreateChild("child");
    const Engine::Transform& t = child.GetTransform();
    // The cases run in order on the same objects, and the changes add up. The one that sets the
    // position to zero expects no change only because the child has not been moved yet, so it must
    // stay ahead of those that move it.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool changed;
    } cases[] = {
        {"nothing", [] {}, false},
        {"set where it is",
         [&] {
             child.GetTransform().SetLocalPosition({0, 0, 0});
         },
         false},
        {"a stranger moves",
         [&] {
             // This object is not yet the child's parent, so its move must not count. It also
             // gives the last case a different place to move the child to.
             other.GetTransform().SetPosition({1, 0, 0});
         },
         false},
        {"its position",
         [&] {
             child.GetTransform().SetLocalPosition({0, 1, 0});
         },
         true},
        {"its world turn", [&] { child.GetTransform().SetRotation(glm::quat(0, 0, 1, 0)); }, true},
        {"its scale",
         [&] {
             child.GetTransform().SetLocalScale({2, 2, 2});
         },
         true},
        {"its Euler angles",
         [&] {
             child.GetTransform().SetLocalEulerAngles({0, 5, 0});
         },
         true},
        {"the parent moves",
         [&] {
             parent.GetTransform().SetPosition({0, 0, 3});
         },
         true},
        {"the parent turns", [&] { parent.GetTransform().SetLocalRotation(glm::quat(0, 1, 0, 0)); },
         true},
        {"moved under another, locals kept", [&] { child.SetParent(&other, false); }, true},
    };
    for (const Case& c : cases) {
        // Read anew for each case, so that changes made by earlier cases lie before the mark and
        // do not count.
        const std::uint64_t before = Engine::Transform::ChangeClock();
        c.change();
        EXPECT_EQ(t.ChangedSince(before), c.changed) << c.name;
    }
}
