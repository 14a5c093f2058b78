/*
 * Paints the shop and upgrade sprites from layered shapes and registers them with an atlas.
 * Sprites that come in two states share one painter with a flag, which changes the colours but not
 * the outline, so one can replace the other without a shift in layout. Within a painter the order
 * of fills matters: the bordering shape goes first and the next layers cover all but its edge.
 * AddTo fixes the flag for each name.
 */
#include "game/Visual/Looks/ShopArt.h"

#include <cmath>
#include <vector>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpritePainter.h"
#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {
namespace {

using SP = Engine::SpritePainter;
const glm::vec4 SHOP_INK = Rgb(34, 38, 56);

Engine::PixelBuffer PipSprite(bool passed) {
    SP p(64, 64);
    p.Fill(SP::Circle({32, 32}, 28), SHOP_INK);
    if (passed)
        p.FillVertical(SP::Circle({32, 32}, 22), Rgb(140, 240, 120), Rgb(40, 170, 60), 10, 54);
    else
        p.Fill(SP::Circle({32, 32}, 22), Rgb(80, 88, 110));
    return p.ToPixels();
}

Engine::PixelBuffer BarSprite(bool passed) {
    SP p(96, 40);
    p.Fill(SP::RoundBox({2, 4}, {94, 36}, 14), SHOP_INK);
    if (passed)
        p.FillVertical(SP::RoundBox({8, 10}, {88, 30}, 9), Rgb(255, 226, 110), Rgb(240, 150, 30),
                       10, 30);
    else
        p.Fill(SP::RoundBox({8, 10}, {88, 30}, 9), Rgb(70, 78, 100));
    return p.ToPixels();
}

Engine::PixelBuffer EmblemSprite(bool reached) {
    SP p(160, 160);
    SP::Shape shield = SP::Circle({80, 80}, 72);
    p.Fill(SP::Grow(shield, 4), SHOP_INK);
    if (reached)
        p.FillVertical(shield, Rgb(255, 214, 100), Rgb(214, 120, 30), 8, 152);
    else
        p.FillVertical(shield, Rgb(120, 130, 156), Rgb(70, 78, 100), 8, 152);
    p.Fill(SP::Circle({80, 80}, 56), reached ? Rgb(255, 246, 214) : Rgb(160, 168, 190));
    return p.ToPixels();
}

Engine::PixelBuffer CheckSprite() {
    SP p(96, 96);
    p.Fill(SP::Circle({48, 48}, 44), SHOP_INK);
    p.Fill(SP::Circle({48, 48}, 38), Rgb(60, 190, 90));
    SP::Shape tick =
        SP::Union(SP::Segment({26, 50}, {42, 66}, 6), SP::Segment({42, 66}, {72, 32}, 6));
    p.Fill(tick, Rgb(255, 255, 255));
    return p.ToPixels();
}

Engine::PixelBuffer BranchSprite() {
    SP p(96, 96);
    p.Fill(SP::Circle({48, 48}, 44), SHOP_INK);
    p.Fill(SP::Circle({48, 48}, 38), Rgb(70, 140, 240));
    // The shaft starts at row 44, two above the head's base at 46, so no seam shows between them.
    SP::Shape arrow =
        SP::Union(SP::Polygon({{48, 16}, {74, 46}, {22, 46}}), SP::RoundBox({38, 44}, {58, 78}, 3));
    p.Fill(arrow, Rgb(255, 255, 255));
    return p.ToPixels();
}

Engine::PixelBuffer StarSprite() {
    SP p(96, 96);
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / 5.0f;
        // Even points are the tips and odd ones the notches, 36 degrees apart. The first lands at
        // (48, 6).
        float r = i % 2 == 0 ? 44.0f : 19.0f;
        // With the centre on row 50 the tips span rows 6 to about 86, close to the middle of the
        // 96 pixel canvas.
        points.push_back({48.0f + r * std::sin(a), 50.0f - r * std::cos(a)});
    }
    SP::Shape star = SP::Polygon(points);
    p.Fill(SP::Grow(star, 3), SHOP_INK);
    p.FillVertical(star, Rgb(255, 236, 120), Rgb(245, 160, 30), 6, 90);
    return p.ToPixels();
}

Engine::PixelBuffer ShopIconSprite() {
    SP p(128, 128);
    p.Fill(SP::Circle({64, 64}, 60), SHOP_INK);
    p.FillVertical(SP::Circle({64, 64}, 54), Rgb(120, 200, 255), Rgb(40, 110, 210), 10, 118);
    // A shopping bag: body and handle.
    p.Fill(SP::RoundBox({36, 52}, {92, 100}, 8), Rgb(255, 255, 255));
    // The ring's lower half falls on the body in the same white, so only the arch above the bag's
    // rim at row 48 reads as a handle.
    p.Fill(SP::Outline(SP::Circle({64, 52}, 16), 4), Rgb(255, 255, 255));
    p.Fill(SP::RoundBox({34, 48}, {94, 56}, 3), Rgb(255, 255, 255));
    return p.ToPixels();
}

Engine::PixelBuffer CardSprite(bool chosen) {
    SP p(128, 160);
    SP::Shape card = SP::RoundBox({4, 4}, {124, 156}, 18);
    p.Fill(card, chosen ? Rgb(255, 214, 90) : SHOP_INK);
    // Shrinking by 6 leaves a border in the first colour, gold when chosen and ink otherwise.
    p.FillVertical(SP::Grow(card, -6), Rgb(66, 78, 112), Rgb(40, 46, 70), 10, 150);
    return p.ToPixels();
}

}  // namespace

void ShopArt::AddTo(Engine::SpriteAtlas& atlas) {
    atlas.Add(PIP_PASSED, [] { return PipSprite(true); });
    atlas.Add(PIP_EMPTY, [] { return PipSprite(false); });
    atlas.Add(BAR_PASSED, [] { return BarSprite(true); });
    atlas.Add(BAR_EMPTY, [] { return BarSprite(false); });
    atlas.Add(EMBLEM_REACHED, [] { return EmblemSprite(true); });
    atlas.Add(EMBLEM_LOCKED, [] { return EmblemSprite(false); });
    atlas.Add(ICON_CHECK, [] { return CheckSprite(); });
    atlas.Add(ICON_BRANCH, [] { return BranchSprite(); });
    atlas.Add(ICON_BONUS, [] { return StarSprite(); });
    atlas.Add(ICON_SHOP, [] { return ShopIconSprite(); });
    // Only the two cards pass the extra argument of 24s. The card's rounded corners end 4 + 18 =
    // 22 pixels in from each edge, just within that figure.
    atlas.Add(CARD, [] { return CardSprite(false); }, {24, 24, 24, 24});
    atlas.Add(CARD_CHOSEN, [] { return CardSprite(true); }, {24, 24, 24, 24});
}

}  // namespace Korvane::Visual
