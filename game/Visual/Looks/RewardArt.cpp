/*
 * Paints the currency icons and the spin wheel's pieces from simple shapes and hands them to a
 * sprite atlas by name. Each painter makes its own canvas, lays shapes down from back to front and
 * returns the finished pixels, so the order of its fills decides what stays visible. AddTo pairs
 * each name with a function that runs the matching painter.
 */
#include "game/Visual/Looks/RewardArt.h"

#include <cmath>
#include <vector>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpritePainter.h"
#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {

namespace {

using RP = Engine::SpritePainter;
const glm::vec4 REWARD_INK = Rgb(40, 36, 48);

Engine::PixelBuffer CoinSprite() {
    RP p(128, 128);
    p.Fill(RP::Circle({64, 64}, 60), REWARD_INK);
    // The gradient's last two numbers are the rows where it starts and ends, set to the circle's
    // own edges: 64 - 55 = 9 and 64 + 55 = 119. They must follow any change of radius.
    p.FillVertical(RP::Circle({64, 64}, 55), Rgb(255, 224, 90), Rgb(236, 150, 20), 9, 119);
    p.Fill(RP::Outline(RP::Circle({64, 64}, 40), 4), Rgb(200, 120, 10, 0.8f));
    p.Fill(RP::RoundBox({56, 38}, {72, 90}, 6), Rgb(255, 246, 190));
    p.Fill(RP::RoundBox({32, 20}, {60, 30}, 5), glm::vec4(1, 1, 1, 0.55f));
    return p.ToPixels();
}

Engine::PixelBuffer CrystalSprite() {
    RP p(128, 128);
    RP::Shape gem = RP::Polygon({{64, 6}, {112, 46}, {64, 122}, {16, 46}});
    p.Fill(RP::Grow(gem, 5), REWARD_INK);
    p.FillVertical(gem, Rgb(180, 120, 255), Rgb(110, 40, 210), 6, 122);
    p.Fill(RP::Polygon({{64, 6}, {88, 46}, {64, 122}, {40, 46}}), Rgb(210, 170, 255, 0.6f));
    p.Fill(RP::Polygon({{16, 46}, {112, 46}, {100, 56}, {28, 56}}), glm::vec4(1, 1, 1, 0.3f));
    return p.ToPixels();
}

// One wedge of a wheel whose centre is the middle of the sprite's bottom edge: a wedge of 45
// degrees (eight slots) with a thin light rim, so neighbouring slices stay apart.
Engine::PixelBuffer WheelSliceSprite() {
    constexpr float RADIUS = 250.0f, HALF_ANGLE = 3.14159265f / 8.0f;
    RP p(256, 256);
    glm::vec2 centre{128, 255};
    std::vector<glm::vec2> arc{centre};
    // Seventeen points, 2.8125 degrees apart, run from -22.5 to 22.5 degrees. Angle 0 points up
    // because y grows downwards, so i = 8 gives (128, 5).
    for (int i = 0; i <= 16; ++i) {
        float a = -HALF_ANGLE + 2.0f * HALF_ANGLE * static_cast<float>(i) / 16.0f;
        arc.push_back(centre + glm::vec2(std::sin(a), -std::cos(a)) * RADIUS);
    }
    RP::Shape wedge = RP::Polygon(arc);
    p.Fill(wedge, Rgb(255, 255, 255, 0.9f));
    // Shrinking by 5 leaves that much of the 90 percent opaque wedge showing as the rim.
    p.Fill(RP::Grow(wedge, -5), Rgb(255, 255, 255));
    return p.ToPixels();
}

Engine::PixelBuffer WheelHubSprite() {
    RP p(128, 128);
    p.Fill(RP::Circle({64, 64}, 60), REWARD_INK);
    p.FillVertical(RP::Circle({64, 64}, 54), Rgb(255, 240, 200), Rgb(220, 170, 80), 10, 118);
    return p.ToPixels();
}

Engine::PixelBuffer WheelPointerSprite() {
    RP p(96, 160);
    RP::Shape needle = RP::Polygon({{48, 4}, {76, 120}, {48, 150}, {20, 120}});
    p.Fill(RP::Grow(needle, 5), REWARD_INK);
    p.FillVertical(needle, Rgb(255, 90, 70), Rgb(190, 30, 30), 4, 150);
    p.Fill(RP::Circle({48, 118}, 12), Rgb(255, 240, 220));
    return p.ToPixels();
}

}  // namespace

void RewardArt::AddTo(Engine::SpriteAtlas& atlas) {
    atlas.Add(ICON_COIN, [] { return CoinSprite(); });
    atlas.Add(ICON_CRYSTAL, [] { return CrystalSprite(); });
    atlas.Add(WHEEL_SLICE, [] { return WheelSliceSprite(); });
    atlas.Add(WHEEL_HUB, [] { return WheelHubSprite(); });
    atlas.Add(WHEEL_POINTER, [] { return WheelPointerSprite(); });
}

}  // namespace Korvane::Visual
