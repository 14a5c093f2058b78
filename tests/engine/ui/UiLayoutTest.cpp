/*
 * Checks where UI elements end up on the screen: the canvas scale for different screen shapes, the
 * safe area, anchors, pivots and offsets, and hit tests on turned or flattened elements. Tests
 * change the screen size or insets on UiSystem and read sizes and corners straight back, with no
 * frame stepped in between. Sizes and offsets are in canvas units, while world positions are
 * screen pixels with the origin at the bottom left, so the two differ by the canvas scale.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSafeArea.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace Engine;

class UiLayoutTest : public ::testing::Test {
protected:
    Testing::TestRuntime rt;
    Scene& scene = rt.Empty();
    GameObject& root = scene.CreateGameObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();

    // sizeDelta is added to the span between the anchors: with equal anchors it is the size
    // itself, with stretched anchors a negative value is a margin.
    UiRect& Element(const char* name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 anchored) {
        GameObject& o = parent.CreateChild(name);
        UiRect& r = o.AddComponent<UiRect>();
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetPivot(pivot);
        r.SetSizeDelta(sizeDelta);
        r.SetAnchoredPosition(anchored);
        return r;
    }
};

// Compares x and y only; z is ignored.
void ExpectVec(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(UiLayoutTest, CanvasCoversTheScreenAtTheReferenceResolution) {
    UiBox box = canvas.RootRect().LocalBox();
    // The bounds a screen-edge indicator clamps to on a 1080 x 1920 screen.
    EXPECT_EQ(box.min, glm::vec2(-540, -960));
    EXPECT_EQ(box.max, glm::vec2(540, 960));
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    // The root's origin is its centre, so it lies at half the screen in world pixels while the
    // local box runs from minus half to plus half.
    ExpectVec(canvas.RootRect().WorldPosition(), {540, 960, 0});
}

TEST_F(UiLayoutTest, ScaleFactorBlendsWidthAndHeightFits) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // A match of 0 takes the width fit and 1 the height fit. For 1080 x 2400 these are 1 and 2400
    // / 1920 = 1.25. A match of 0.5 gives their geometric mean, sqrt(1.25) = 1.118, not the
    // average 1.125.
    for (Case c : {Case{{540, 960}, 0.5f, 0.5f}, Case{{1080, 2400}, 0.0f, 1.0f},
                   Case{{1080, 2400}, 1.0f, 1.25f}, Case{{1080, 2400}, 0.5f, 1.1180340f}}) {
        rt.runtime.Service<UiSystem>().SetScreenSize(c.screen);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas.RootRect().Size().x * c.scale, c.screen.x, 1e-3f);
        EXPECT_NEAR(canvas.RootRect().Size().y * c.scale, c.screen.y, 1e-3f);
    }
}

// Fitting inside keeps the whole reference on the screen's safe area: the canvas is the
// reference or larger on both sides, and the scale follows the short side.
TEST_F(UiLayoutTest, FitInsideKeepsTheWholeReferenceInsideTheSafeArea) {
    struct Case {
        glm::vec2 screen;
        UiInsets insets;
        float scale;
    };
    canvas.SetScaleMode(CanvasScaleMode::FitInside);
    // The smaller fit wins. With insets of 120 and 63 the height left is 915 - 183 = 732, and 732
    // / 1920 = 0.38125 is just under 412 / 1080 = 0.38148, so the height decides. In the last case
    // the insets add up to 160 on a screen 100 high, so the whole screen is used.
    for (Case c : {Case{{540, 960}, {}, 0.5f}, Case{{412, 915}, {}, 412.0f / 1080.0f},
                   Case{{768, 1024}, {}, 1024.0f / 1920.0f},
                   Case{{412, 915}, {0, 0, 120, 63}, 732.0f / 1920.0f},
                   Case{{100, 100}, {0, 0, 80, 80}, 100.0f / 1920.0f}}) {  // no room: ignored
        auto& ui = rt.runtime.Service<UiSystem>();
        ui.SetScreenSize(c.screen);
        ui.SetSafeAreaInsets(c.insets);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        EXPECT_GE(canvas.RootRect().Size().x, 1080.0f - 1e-2f);
        EXPECT_GE(canvas.RootRect().Size().y, 1920.0f - 1e-2f);
    }
}

// A safe area spans the canvas less the insets, follows them when they change, and carries what
// is anchored to its edges.
TEST_F(UiLayoutTest, SafeAreaKeepsItsChildrenClearOfTheInsets) {
    canvas.SetScaleMode(CanvasScaleMode::FitInside);
    auto& ui = rt.runtime.Service<UiSystem>();
    ui.SetScreenSize({1110, 2400});
    GameObject& area = root.CreateChild("SafeArea");
    area.AddComponent<CanvasSafeArea>().Fit();
    UiRect& badge = Element("Badge", area, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0});
    ExpectVec(badge.WorldCorners()[2], {1110, 2400, 0});

    // The order is left, right, top, bottom: the right edge is 1110 - 20 = 1090 and the top edge
    // 2400 - 120 = 2280, while left and bottom start at 10 and 60.
    ui.SetSafeAreaInsets({10, 20, 120, 60});
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, 1e-5f);  // 1080 x 2220 holds the reference at 1:1
    ExpectVec(badge.WorldCorners()[2], {1090, 2280, 0});
    auto areaCorners = area.GetComponent<UiRect>()->WorldCorners();
    ExpectVec(areaCorners[0], {10, 60, 0});
    ExpectVec(areaCorners[2], {1090, 2280, 0});

    EXPECT_THROW(ui.SetSafeAreaInsets({-1, 0, 0, 0}), ArgumentError);
    // NaN compares false with every number, so a plain test for values below zero would let it
    // through.
    EXPECT_THROW(ui.SetSafeAreaInsets({0, std::nanf(""), 0, 0}), ArgumentError);
}

TEST_F(UiLayoutTest, CornerAnchoredElementFollowsItsCornerWhenTheScreenChanges) {
    UiRect& badge = Element("Badge", root, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-20, -20});
    auto corners = badge.WorldCorners();
    // The anchor corner (1080, 1920) plus the offset (-20, -20) gives the top right, and the size
    // (100, 50) taken off that gives the bottom left.
    ExpectVec(corners[2], {1060, 1900, 0});  // top-right
    ExpectVec(corners[0], {960, 1850, 0});   // bottom-left

    rt.runtime.Service<UiSystem>().SetScreenSize({540, 960});
    EXPECT_EQ(badge.AnchoredPosition(), glm::vec2(-20, -20));
    // At scale 0.5 the offset of 20 units is 10 pixels, hence 540 - 10 and 960 - 10.
    ExpectVec(badge.WorldCorners()[2], {530, 950, 0});
}

TEST_F(UiLayoutTest, StretchedElementsResizeWithTheirParentAndCarryTheirChildren) {
    UiRect& panel = Element("Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0});
    UiRect& label = Element("Label", panel.Owner(), {0, 1}, {0, 1}, {0, 1}, {200, 80}, {10, -10});
    // The canvas size less 40 on each axis, which leaves a margin of 20 on each side.
    EXPECT_EQ(panel.Size(), glm::vec2(1040, 1880));
    ExpectVec(label.WorldCorners()[1], {30, 1890, 0});  // top-left: 20 margin + 10

    rt.runtime.Service<UiSystem>().SetScreenSize({2160, 3840});  // scale 2
    EXPECT_EQ(panel.Size(), glm::vec2(1040, 1880));
    // The size in canvas units is unchanged; only the pixels double, from (30, 1890) to (60,
    // 3780).
    ExpectVec(label.WorldCorners()[1], {60, 3780, 0});
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    UiRect& r = Element("R", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {10, 10}, {0, 100});
    // The anchor is the middle of the bottom edge, at local y -960, so an offset of 100 gives
    // -860. Moving to -760 below makes the offset 200.
    EXPECT_EQ(r.Owner().GetTransform().LocalPosition(), glm::vec3(0, -860, 0));
    r.Owner().GetTransform().SetLocalPosition({5, -760, 0});
    EXPECT_EQ(r.AnchoredPosition(), glm::vec2(5, 200));
}

TEST_F(UiLayoutTest, CopyingAnchorsThenWorldPositionPutsAnElementOnAnother) {
    UiRect& target = Element("Target", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {150, 250});
    UiRect& hand = Element("Hand", root, {1, 1}, {1, 1}, {0.5f, 0.5f}, {50, 50}, {-300, -300});
    // Anchors go first, because changing them keeps the offset and so moves the element. Set after
    // the world position, they would shift it off the target again.
    hand.SetAnchorMax(target.AnchorMax());
    hand.SetAnchorMin(target.AnchorMin());
    EXPECT_EQ(hand.AnchoredPosition(), glm::vec2(-300, -300));  // anchors change, offset kept
    hand.SetWorldPosition(target.WorldPosition());
    EXPECT_EQ(hand.AnchoredPosition(), glm::vec2(150, 250));
    ExpectVec(hand.WorldPosition(), {150, 250, 0});
}

TEST_F(UiLayoutTest, HitTestFollowsRotationAndScale) {
    UiRect& r = Element("R", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 20}, {500, 500});
    // The bar covers 400 to 600 across and 490 to 510 up. Turned by 90 degrees, the two ranges
    // swap.
    EXPECT_TRUE(r.ContainsWorldPoint({590, 505}));
    EXPECT_FALSE(r.ContainsWorldPoint({500, 590}));
    r.Owner().GetTransform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(r.ContainsWorldPoint({590, 505}));
    EXPECT_TRUE(r.ContainsWorldPoint({505, 590}));
    // At zero scale the element has no area, so not even its own centre counts as inside.
    r.SetLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(r.ContainsWorldPoint({500, 500}));
}

TEST_F(UiLayoutTest, RejectsSizesThatAreNotPositive) {
    EXPECT_THROW(rt.runtime.Service<UiSystem>().SetScreenSize({0, 100}), ArgumentError);
    EXPECT_THROW(canvas.SetReferenceResolution({100, -1}), ArgumentError);
}

}  // namespace
