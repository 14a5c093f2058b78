/*
 * Draws the interface sprites with a shape painter and adds them to the atlas under their names.
 * AddTo paints some on the spot and hands over the pixels, and passes the rest as small functions
 * that call the shared drawing helpers. Shapes are laid down from back to front, since later fills
 * cover earlier ones, and y grows downwards. Sprites meant to stretch also pass border widths,
 * which must be wide enough to hold their rounded corners.
 */
#include "game/Visual/Looks/InterfaceArt.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpritePainter.h"
#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {

namespace {

using P = Engine::SpritePainter;
// Outline colour: a grown copy of a shape is filled with it first, so just the margin shows around
// the real shape.
const glm::vec4 INK = Rgb(40, 36, 48);

// The face leaves 5 pixels of rim at the left, right and top but 9 at the bottom, which gives the
// slot a raised look.
Engine::PixelBuffer Slot(glm::vec4 face, glm::vec4 rim, bool shine) {
    P p(96, 96);
    p.Fill(P::RoundBox({2, 2}, {94, 94}, 24), rim);
    p.FillVertical(P::RoundBox({7, 7}, {89, 85}, 19), glm::vec4(glm::vec3(face) * 1.08f, 1), face,
                   7, 85);
    if (shine) p.Fill(P::RoundBox({16, 11}, {80, 22}, 5), glm::vec4(1, 1, 1, 0.45f));
    return p.ToPixels();
}

Engine::PixelBuffer Glow(glm::vec4 color) {
    P p(128, 128);
    p.Glow({64, 64}, 63, color, 1.6f);
    return p.ToPixels();
}

Engine::PixelBuffer Speaker(bool on) {
    P p(128, 128);
    P::Shape body = P::Union(P::RoundBox({20, 48}, {44, 80}, 4),
                             P::Polygon({{40, 50}, {70, 24}, {70, 104}, {40, 78}}));
    p.Fill(P::Grow(body, 4), INK);
    p.Fill(body, Rgb(255, 255, 255));
    if (on) {
        for (float r : {20.0f, 36.0f}) {
            // The box starting at x = 76 cuts the ring down to its right-hand part, so it reads as
            // a wave leaving the speaker.
            P::Shape arc = P::Intersect(P::Outline(P::Circle({70, 64}, r), 4.5f),
                                        P::RoundBox({76, 0}, {128, 128}, 0));
            p.Fill(P::Grow(arc, 3), INK);
            p.Fill(arc, Rgb(255, 255, 255));
        }
    } else {
        P::Shape cross =
            P::Union(P::Segment({84, 48}, {112, 80}, 5), P::Segment({84, 80}, {112, 48}, 5));
        p.Fill(P::Grow(cross, 3), INK);
        p.Fill(cross, Rgb(240, 80, 70));
    }
    return p.ToPixels();
}

}  // namespace

void InterfaceArt::AddTo(Engine::SpriteAtlas& atlas) {
    {
        P p(96, 96);
        p.Fill(P::RoundBox({2, 2}, {94, 94}, 26), Rgb(255, 255, 255));
        atlas.Add(PANEL_ROUNDED, p.ToPixels(), glm::vec4(32));
    }
    {
        P p(96, 96);
        // The grey shape ends at y = 94 and the face over it at y = 86, so an 8 pixel strip stays
        // visible as the lower edge.
        p.Fill(P::RoundBox({2, 8}, {94, 94}, 28), Rgb(160, 160, 170));
        p.FillVertical(P::RoundBox({2, 2}, {94, 86}, 28), Rgb(255, 255, 255), Rgb(228, 230, 236), 2,
                       86);
        p.Fill(P::RoundBox({14, 8}, {82, 20}, 6), glm::vec4(1, 1, 1, 0.4f));
        // The face's lower corners start to curve at y = 58, which is 38 pixels above the bottom
        // of the 96 pixel sprite; hence the one larger border.
        atlas.Add(BUTTON_WIDE, p.ToPixels(), glm::vec4(34, 38, 34, 34));
    }
    atlas.Add(
        BUTTON_SELECTED, [] { return Slot(Rgb(255, 214, 80), Rgb(255, 255, 255), true); },
        glm::vec4(30));
    atlas.Add(
        BUTTON_UNSELECTED, [] { return Slot(Rgb(226, 234, 248), Rgb(120, 140, 180), true); },
        glm::vec4(30));
    atlas.Add(
        BUTTON_UNAVAILABLE, [] { return Slot(Rgb(200, 110, 106), Rgb(120, 50, 50), false); },
        glm::vec4(30));
    {
        P p(48, 24);
        p.Fill(P::RoundBox({1, 1}, {47, 23}, 11), Rgb(30, 30, 44, 0.85f));
        // The round ends take 12 pixels on either side (1 + 11 here, 3 + 9 in the fill), so back
        // and fill share the same borders and stay aligned when stretched.
        atlas.Add(BAR_BACK, p.ToPixels(), glm::vec4(12, 0, 12, 0));
        P f(48, 24);
        f.Fill(P::RoundBox({3, 3}, {45, 21}, 9), Rgb(255, 255, 255));
        f.Fill(P::RoundBox({8, 5}, {40, 9}, 2), glm::vec4(1, 1, 1, 0.5f));
        atlas.Add(BAR_FILL, f.ToPixels(), glm::vec4(12, 0, 12, 0));
    }
    atlas.Add(GLOW_WHITE, [] { return Glow(Rgb(255, 255, 255)); });
    atlas.Add(GLOW_RED, [] { return Glow(Rgb(255, 70, 60)); });
    atlas.Add(GLOW_GREEN, [] { return Glow(Rgb(90, 240, 110)); });
    {
        P p(128, 128);
        P::Shape sign = P::Polygon({{64, 10}, {122, 114}, {6, 114}});
        // Growing by 5 takes the sign from x = 6..122 to 1..127, just inside the 128 pixel canvas.
        p.Fill(P::Grow(sign, 5), INK);
        p.Fill(sign, Rgb(255, 204, 40));
        p.Fill(P::Union(P::Segment({64, 46}, {64, 78}, 7), P::Circle({64, 97}, 7)), INK);
        atlas.Add(ICON_WARNING, p.ToPixels());
    }
    {
        P p(128, 128);
        P::Shape arrow =
            P::Polygon({{64, 8}, {116, 64}, {84, 64}, {84, 120}, {44, 120}, {44, 64}, {12, 64}});
        p.Fill(P::Grow(arrow, 4), INK);
        p.Fill(arrow, Rgb(255, 255, 255));
        atlas.Add(ICON_ARROW, p.ToPixels());
    }
    {
        P p(128, 128);
        P::Shape bolt =
            P::Polygon({{74, 8}, {30, 72}, {60, 72}, {50, 120}, {98, 50}, {68, 50}, {80, 8}});
        p.Fill(P::Grow(bolt, 4), INK);
        p.Fill(bolt, Rgb(255, 214, 40));
        atlas.Add(ICON_ENERGY, p.ToPixels());
    }
    atlas.Add(ICON_SOUND_ON, [] { return Speaker(true); });
    atlas.Add(ICON_SOUND_OFF, [] { return Speaker(false); });
}

}  // namespace Korvane::Visual
