/*
 * Checks how a page of any size and pixel ratio becomes a canvas, in three steps that share one
 * placement. Place picks the canvas size and offset in page units and its size in buffer pixels,
 * ToScreen turns page points into buffer points, and SafeInsets takes a placement and leaves what
 * the page's insets still cover of the canvas. The tables hold worked results, including empty
 * pages and ratios that are not numbers.
 */
#include "engine/platform/CanvasLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::CanvasLayout;

TEST(CanvasLayout, FillsPortraitPagesAndLetterboxesTheRest) {
    struct Case {
        const char* page;
        glm::vec2 css;
        float ratio;
        glm::vec2 size, offset;
        glm::ivec2 pixels;
    };
    // Shapes from 3:4 to 9:21 fill the page; others get bars. Sideways, 360 high allows 360 x 3/4
    // = 270 wide, so (640 - 270) / 2 = 185 is left on each side. At ratio 4 the long side stops at
    // 2560, and 412 x 2560 / 915 rounds to 1153. An empty page counts as 1 x 1.
    const Case cases[] = {
        {"9:16 phone", {360, 640}, 2.0f, {360, 640}, {0, 0}, {720, 1280}},
        {"9:21 phone", {360, 840}, 3.0f, {360, 840}, {0, 0}, {1080, 2520}},
        {"3:4 tablet", {768, 1024}, 1.0f, {768, 1024}, {0, 0}, {768, 1024}},
        {"phone turned sideways", {640, 360}, 2.0f, {270, 360}, {185, 0}, {540, 720}},
        {"taller than 9:21", {300, 900}, 1.0f, {300, 700}, {0, 100}, {300, 700}},
        {"ratio 4 capped on the long side", {412, 915}, 4.0f, {412, 915}, {0, 0}, {1153, 2560}},
        {"ratio below 1", {360, 640}, 0.5f, {360, 640}, {0, 0}, {360, 640}},
        {"ratio not a number", {360, 640}, std::nanf(""), {360, 640}, {0, 0}, {360, 640}},
        {"empty page", {0, 0}, 2.0f, {0.75f, 1}, {0.125f, 0}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Engine::CanvasPlacement p = CanvasLayout::Place(c.css, c.ratio);
        EXPECT_NEAR(p.cssSize.x, c.size.x, 0.01f);
        EXPECT_NEAR(p.cssSize.y, c.size.y, 0.01f);
        EXPECT_NEAR(p.cssOffset.x, c.offset.x, 0.01f);
        EXPECT_NEAR(p.cssOffset.y, c.offset.y, 0.01f);
        EXPECT_EQ(p.pixelSize, c.pixels);
        // Never cut: the canvas lies inside the page.
        EXPECT_LE(p.cssOffset.x * 2 + p.cssSize.x, std::max(c.css.x, 1.0f) + 0.01f);
        EXPECT_LE(p.cssOffset.y * 2 + p.cssSize.y, std::max(c.css.y, 1.0f) + 0.01f);
    }
}

// Page y runs down and buffer y runs up, so y is flipped after scaling: 200 becomes 1280 - 200 x 2
// = 880.
TEST(CanvasLayout, PagePointsBecomeBottomUpBufferPixels) {
    const glm::vec2 css(360, 640);
    const glm::ivec2 pixels(720, 1280);
    EXPECT_EQ(CanvasLayout::ToScreen({0, 0}, css, pixels), glm::vec2(0, 1280));
    EXPECT_EQ(CanvasLayout::ToScreen({360, 640}, css, pixels), glm::vec2(720, 0));
    EXPECT_EQ(CanvasLayout::ToScreen({100, 200}, css, pixels), glm::vec2(200, 880));
    // A canvas of no size yet maps one to one instead of dividing by zero.
    EXPECT_EQ(CanvasLayout::ToScreen({5, 5}, {0, 0}, {1, 1}), glm::vec2(5, -4));
}

// The page's insets reach the canvas only where they pass the letterbox's bars, in buffer pixels.
TEST(CanvasLayout, SafeInsetsReachTheCanvasPastTheBars) {
    struct Case {
        const char* page;
        glm::vec2 css;
        float ratio;
        Engine::UiInsets page_, canvas;
    };
    const float nan = std::nanf("");
    // Each bar is taken off its inset before scaling: 600 x 640 holds a 480 wide canvas with bars
    // of 60, so 80 leaves 20. An inset stops at the middle, 320 of 640, and one that is not a
    // number counts as 0.
    const Case cases[] = {
        {"notched phone", {412, 915}, 2.0f, {0, 0, 32, 24}, {0, 0, 64, 48}},
        {"turned sideways: the bars cover the notch",
         {915, 412},
         1.0f,
         {47, 47, 0, 21},
         {0, 0, 0, 21}},
        {"a bar narrower than the inset", {600, 640}, 1.0f, {80, 0, 0, 0}, {20, 0, 0, 0}},
        {"an inset past the middle", {360, 640}, 1.0f, {0, 0, 500, 0}, {0, 0, 320, 0}},
        {"not a number", {360, 640}, 1.0f, {nan, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Engine::CanvasPlacement p = CanvasLayout::Place(c.css, c.ratio);
        Engine::UiInsets got = CanvasLayout::SafeInsets(p, c.css, c.page_);
        EXPECT_NEAR(got.left, c.canvas.left, 0.01f);
        EXPECT_NEAR(got.right, c.canvas.right, 0.01f);
        EXPECT_NEAR(got.top, c.canvas.top, 0.01f);
        EXPECT_NEAR(got.bottom, c.canvas.bottom, 0.01f);
    }
}
