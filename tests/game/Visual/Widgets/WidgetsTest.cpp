/*
 * Runs small UI and scene widgets on a manual clock and checks what they do to buttons, images,
 * cameras and positions. Each test builds its objects in the fixture's empty scene, steps a chosen
 * number of frames and compares the visible state. Where a widget acts on being enabled, its
 * object stays inactive until the fields are set, because enabling has to find them filled in.
 * Times are turned into whole frames, so the limits leave room for about a frame of difference.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiRect.h"
#include "game/Visual/Widgets/ButtonWithCooldown.h"
#include "game/Visual/Widgets/CameraCullTrigger.h"
#include "game/Visual/Widgets/CompoundButtonImages.h"
#include "game/Visual/Widgets/ExtraScreenBackground.h"
#include "game/Visual/Widgets/ObjectMovement.h"
#include "game/Visual/Widgets/SimpleButtonAnimation.h"
#include "support/TestRuntime.h"

using namespace Korvane;

namespace {

// Member order matters: scene needs rt, and the lambda that makes the canvas needs scene. The
// lambda is called on the spot because a reference member must be bound during initialisation.
struct WidgetsTest : ::testing::Test {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    Engine::GameObject& canvas = [this]() -> Engine::GameObject& {
        Engine::GameObject& c = scene.CreateGameObject("Canvas");
        c.AddComponent<Engine::Canvas>();
        return c;
    }();

    // The scene owns the new object. The parent matters to the caller, since an opacity group
    // above the button affects whether it can be used.
    Engine::Button& NewButton(Engine::GameObject& parent) {
        Engine::GameObject& o = scene.CreateGameObject("Button", &parent);
        o.AddComponent<Engine::UiRect>();
        o.AddComponent<Engine::Image>();
        return o.AddComponent<Engine::Button>();
    }
};

TEST_F(WidgetsTest, ButtonWithCooldownIgnoresClicksForItsDuration) {
    for (float duration : {1.0f, 0.0f}) {
        Engine::Button& button = NewButton(canvas);
        button.gameObject().AddComponent<ButtonWithCooldown>().Duration = duration;
        int clicks = 0;
        button.OnClick.AddListener([&] { ++clicks; });
        rt.Step();
        // Press reports whether the click was accepted; a refused one must not reach the
        // listeners, which is why the count stays at 1.
        EXPECT_TRUE(button.Press());
        EXPECT_FALSE(button.Interactable());
        EXPECT_FALSE(button.Press()) << "a second click during the cooldown";
        EXPECT_EQ(clicks, 1);
        if (duration > 0) {
            // 54 frames make 0.9 s, still inside the one-second cooldown; the 9 frames after them
            // make 1.05 s, just past it.
            rt.StepSeconds(0.9f);
            EXPECT_FALSE(button.Interactable());
            rt.StepSeconds(0.15f);
        } else {
            rt.Step();  // zero waits until the next frame
        }
        EXPECT_TRUE(button.Interactable()) << "duration " << duration;
    }
}

TEST_F(WidgetsTest, CompoundButtonImagesFollowTheButtonsOwnFlagOnly) {
    Engine::GameObject& group = scene.CreateGameObject("Group", &canvas);
    group.AddComponent<Engine::UiRect>();
    auto& opacity = group.AddComponent<Engine::OpacityGroup>();
    // Placed under the group so that the button's own flag and its effective state can differ.
    Engine::Button& button = NewButton(group);
    Engine::GameObject& a = scene.CreateGameObject("A", &button.gameObject());
    Engine::GameObject& b = scene.CreateGameObject("B", &button.gameObject());
    auto& imageA = a.AddComponent<Engine::Image>();
    auto& imageB = b.AddComponent<Engine::Image>();
    auto& compound = button.gameObject().AddComponent<Visual::CompoundButtonImages>();
    compound.Button = &button;
    compound.CompoundImages = {{&imageA, "a_on", "a_off"}, {&imageB, "b_on", "b_off"}};
    // The fields were filled in after the component joined an active object, so it is switched off
    // and on to run its enabling step with them in place.
    compound.SetEnabled(false);
    compound.SetEnabled(true);  // enabling applies the stored (not interactable) view
    EXPECT_EQ(imageA.Sprite(), "a_off");
    rt.Step();
    EXPECT_EQ(imageA.Sprite(), "a_on");
    EXPECT_EQ(imageB.Sprite(), "b_on");
    // From here the button is unusable through its group while its own flag is still on, and the
    // images must not react.
    opacity.SetInteractable(false);
    rt.Step();
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(imageA.Sprite(), "a_on") << "the group's flag is not the button's";
    button.SetInteractable(false);
    rt.Step();
    EXPECT_EQ(imageB.Sprite(), "b_off");
}

TEST_F(WidgetsTest, SimpleButtonAnimationSquashesAndComesBackToRest) {
    Engine::Button& button = NewButton(canvas);
    button.gameObject().AddComponent<Visual::SimpleButtonAnimation>();
    rt.Step();
    button.Press();
    // Three frames are 0.05 s, early enough to catch the squash under way.
    rt.Step(3);
    EXPECT_LT(button.transform().LocalScale().x, 0.99f) << "squashed";
    button.Press();  // again mid-way: the first ends at rest, the second starts from there
    rt.Step(3);
    EXPECT_LT(button.transform().LocalScale().x, 0.99f);
    // Long enough for the second animation to finish. Had it taken the squashed scale as its rest,
    // the button would end below 1.
    rt.StepSeconds(0.3f);
    EXPECT_NEAR(button.transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(button.transform().LocalScale().y, 1.0f, 1e-4f);
}

TEST_F(WidgetsTest, CameraCullTriggerSwitchesLayersOnlyWhileFullyOpaque) {
    auto& camera = scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
    camera.SetCullingMask(0xff);
    Engine::GameObject& panel = scene.CreateGameObject("Panel", &canvas);
    panel.AddComponent<Engine::UiRect>();
    auto& group = panel.AddComponent<Engine::OpacityGroup>();
    // Inactive while the trigger is added and set up, so it first becomes enabled with its camera,
    // mask and group known.
    panel.SetActive(false);
    auto& trigger = panel.AddComponent<CameraCullTrigger>();
    trigger.Camera = &camera;
    trigger.NewMask = 0x1;
    trigger.OpacityGroup = &group;
    panel.SetActive(true);
    // The order matters: nearly opaque leaves the camera's own mask, fully opaque swaps it, and
    // transparent must bring the first mask back.
    for (auto [opacity, mask] : {std::pair{0.999f, 0xffu}, {1.0f, 0x1u}, {0.0f, 0xffu}}) {
        group.SetOpacity(opacity);
        rt.Step();
        EXPECT_EQ(camera.CullingMask(), mask) << "opacity " << opacity;
    }
    group.SetOpacity(1.0f);
    rt.Step();
    // No frame runs between this and the check, so the mask has to be restored by the disabling
    // itself.
    trigger.SetEnabled(false);
    EXPECT_EQ(camera.CullingMask(), 0xffu) << "disabling restores the default";
    trigger.OpacityGroup = {};
    trigger.SetEnabled(true);
    EXPECT_EQ(camera.CullingMask(), 0x1u) << "without a group, enabled means the new mask";
}

TEST_F(WidgetsTest, ExtraScreenBackgroundMovesPerFrameAndSnapsBackEachInterval) {
    // Makes a new background for each call, so earlier runs do not affect the result, and returns
    // its x after the given frames.
    auto position = [&](float dt, int frames) {
        Engine::GameObject& o = scene.CreateGameObject("Background", &canvas);
        o.AddComponent<Engine::UiRect>().SetAnchoredPosition({100, 0});
        o.SetActive(false);
        auto& background = o.AddComponent<Visual::ExtraScreenBackground>();
        background.Offset = {10, 0};
        background.Speed = 0.01f;
        // The last call below passes this limit with eleven one-second frames: x returns to 110
        // and moves one step to 109.9, where eleven steps without a return would give 108.9.
        background.Interval = 10.0f;
        o.SetActive(true);
        // The offset is applied on enabling, before a frame has run: 100 + 10.
        EXPECT_FLOAT_EQ(o.GetComponent<Engine::UiRect>()->AnchoredPosition().x, 110.0f);
        rt.Step(frames, dt);
        return o.GetComponent<Engine::UiRect>()->AnchoredPosition().x;
    };
    // One second at 60 and at 30 frames a second: 0.1 units a frame either way.
    EXPECT_NEAR(position(1.0f / 60, 60), 110.0f - 6.0f, 1e-3f);
    // Half as many frames in the same second cover half the distance, 30 steps of 0.1, because the
    // movement ignores frame length.
    EXPECT_NEAR(position(1.0f / 30, 30), 110.0f - 3.0f, 1e-3f);
    // Past the interval it starts again from the offset position.
    EXPECT_NEAR(position(1.0f, 11), 110.0f - 0.1f * 1, 1e-3f);
}

TEST_F(WidgetsTest, ObjectMovementGoesThereWaitsAndJumpsBackForEver) {
    Engine::GameObject& o = scene.CreateGameObject("Mover");
    o.transform().SetLocalPosition({1, 0, 0});
    o.SetActive(false);
    auto& movement = o.AddComponent<Visual::ObjectMovement>();
    movement.TargetPosition = {3, 0, 0};
    // One cycle is 1 s of movement and then a wait of 1 + 0.5 s, 2.5 s in all. The steps below
    // stop at 0.5, 1.1, 2.4 and 2.5 s.
    movement.Duration = 1.0f;
    movement.Delay = 0.5f;
    o.SetActive(true);
    const float dt = 1.0f / 60;
    // The second round starts where the first ended, so a timing error that adds up from cycle to
    // cycle would show. One frame moves x by about 0.033, within the 0.05 allowed.
    for (int cycle = 0; cycle < 2; ++cycle) {
        rt.StepSeconds(0.5f, dt);
        EXPECT_NEAR(o.transform().LocalPosition().x, 2.0f, 0.05f) << "linear, half way";
        rt.StepSeconds(0.6f, dt);
        EXPECT_NEAR(o.transform().LocalPosition().x, 3.0f, 1e-4f) << "there";
        rt.StepSeconds(1.3f, dt);
        EXPECT_NEAR(o.transform().LocalPosition().x, 3.0f, 1e-4f) << "waits Duration + Delay";
        rt.StepSeconds(0.1f, dt);  // 2.5 s: one cycle
        EXPECT_NEAR(o.transform().LocalPosition().x, 1.0f, 0.05f) << "back, cycle " << cycle;
    }
}

}  // namespace
