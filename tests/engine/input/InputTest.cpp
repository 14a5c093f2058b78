/*
 * Injects touch and mouse events and checks what game code sees of them frame by frame. Injected
 * events wait in a queue until the next step, which turns them into phases, button states and
 * movement for that frame. A press and a release that arrive together are spread over two frames
 * so that neither is missed. Taps are followed further, to the object under the pointer or to the
 * interface's handler.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "support/TestRuntime.h"

using namespace Engine;

namespace {

// Counts the clicks that reach its object, which needs a collider for the pointer to hit.
class ClickCounter : public Component {
public:
    int clicks = 0;

protected:
    void OnPointerClick() override { ++clicks; }
};

struct InputTest : ::testing::Test {
    Testing::TestRuntime rt;
    Scene& scene = rt.Empty();
};

}  // namespace

TEST_F(InputTest, TouchesMoveAndEndFrameByFrame) {
    Input::InjectTouchBegan(7, {100, 200});
    EXPECT_EQ(Input::TouchCount(), 0) << "events wait for the next frame";
    rt.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));

    Input::InjectTouchMoved(7, {110, 195});
    Input::InjectTouchMoved(7, {130, 190});
    rt.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The two moves add up: (10, -5) and (20, -5) give (30, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -10)) << "summed over the frame";
    rt.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    Input::InjectTouchEnded(7, {130, 190});
    rt.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // An ended touch stays listed for one frame so that its end can be read; after that its index
    // is out of range.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    rt.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

// Both press and release are queued before the first step. The press shows in that frame and the
// release is held back to the next, for touches and mouse buttons alike.
TEST_F(InputTest, AQuickTapIsSeenPressedForOneFrame) {
    Input::InjectTouchBegan(1, {10, 10});
    Input::InjectTouchEnded(1, {10, 10});
    Input::InjectMousePosition({50, 60});
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    rt.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(50, 60));
    rt.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    rt.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TapsReachTheTappedObjectUnlessTheInterfaceIsOnTop) {
    Camera::SetScreenSize({540, 960});
    GameObject& cam = scene.CreateGameObject("Main Camera");
    cam.AddComponent<Camera>();
    GameObject& plane = scene.CreateGameObject("Plane");
    // Straight ahead of the camera, so the middle of the screen hits the box and the corner at
    // (10, 10) misses it.
    plane.transform().SetPosition({0, 0, 10});
    plane.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    ClickCounter& counter = plane.AddComponent<ClickCounter>();
    std::vector<glm::vec2> interfaceTaps;
    Input::SetInterfaceTapHandler([&](glm::vec2 p) { interfaceTaps.push_back(p); });
    bool overInterface = false;
    // Both handlers refer to locals of this test, so changing overInterface takes effect from the
    // next tap.
    Input::SetPointerOverInterfaceTest([&](glm::vec2) { return overInterface; });

    // Presses in one frame and releases in the next, possibly elsewhere. A tap counts for the
    // object only if both ends hit it.
    auto tap = [&](glm::vec2 down, glm::vec2 up) {
        Input::InjectTouchBegan(0, down);
        rt.Step();
        Input::InjectTouchMoved(0, up);
        Input::InjectTouchEnded(0, up);
        rt.Step();
    };
    const glm::vec2 centre(270, 480);
    tap(centre, centre);
    EXPECT_EQ(counter.clicks, 1);
    tap(centre, {10, 10});
    EXPECT_EQ(counter.clicks, 1) << "released off the object";
    tap({10, 10}, centre);
    EXPECT_EQ(counter.clicks, 1) << "pressed off the object";
    overInterface = true;
    tap(centre, centre);
    EXPECT_EQ(counter.clicks, 1);
    // Only the tap made over the interface arrives here; the earlier ones, even those that missed
    // the object, do not.
    EXPECT_EQ(interfaceTaps, std::vector<glm::vec2>{centre});

    overInterface = false;
    Input::InjectMousePosition(centre);
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    // Two frames, because a press and release injected together are seen one after the other.
    rt.Step(2);
    EXPECT_EQ(counter.clicks, 2) << "a mouse click taps too";
}

TEST_F(InputTest, TheMouseReportsItsMovementSinceTheLastFrame) {
    Input::InjectMousePosition({100, 100});
    rt.Step();
    Input::InjectMousePosition({130, 90});
    Input::InjectMousePosition({140, 80});
    rt.Step();
    // Measured from the last frame's position (100, 100) to the final (140, 80), whatever lies
    // between.
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(40, -20));
    rt.Step();
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(0, 0));
}
