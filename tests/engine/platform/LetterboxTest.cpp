#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

using Engine::Letterbox;

TEST(Letterbox, AWiderWindowShowsTheCentredPictureBetweenBarsAndANarrowerOneAllOfIt) {
    const float portrait = 1080.0f / 1920.0f;
    struct Case {
        glm::ivec2 window;
        glm::ivec2 origin, size;
    } cases[] = {
        {{540, 960}, {0, 0}, {540, 960}},       // the picture's own shape
        {{1920, 1080}, {656, 0}, {608, 1080}},  // landscape: bars at the sides
        {{500, 1200}, {0, 0}, {500, 1200}},     // taller: the interface stretches, nothing is cut
        {{3, 1}, {1, 0}, {1, 1}},               // never narrower than one pixel
    };
    for (const Case& c : cases) {
        Engine::ViewportRect r = Letterbox(c.window, portrait);
        EXPECT_EQ(r.origin, c.origin) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(r.size, c.size) << c.window.x << "x" << c.window.y;
    }
    EXPECT_EQ(Letterbox({1920, 1080}, 0.0f).size, glm::ivec2(1920, 1080));  // no limit
}
