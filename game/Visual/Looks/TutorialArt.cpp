/*
 * Paints the tutorial's pointing hand and its dashed frame and adds both to an atlas. The frame
 * takes its size from the class's own constants, and its corners and dashes are gathered in one
 * list that is then painted twice, first as dark edges and then in white. The hand's overlapping
 * shapes are joined before painting, so no outlines show inside it.
 */
#include "game/Visual/Looks/TutorialArt.h"

#include <cmath>
#include <vector>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpritePainter.h"
#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {
namespace {

using P = Engine::SpritePainter;

// The finger's centre line is x = 46, the same as HAND_TIP_X, so moving the finger means changing
// the tip constants too.
Engine::PixelBuffer Hand() {
    P p(128, 128);
    const glm::vec4 ink = Rgb(40, 36, 48), skin = Rgb(255, 226, 196);
    // An index finger pointing up from a fist; the cuff below.
    P::Shape finger = P::Segment({46, 22}, {46, 70}, 13);
    P::Shape fist = P::RoundBox({34, 56}, {104, 110}, 20);
    P::Shape knuckles = P::Union(P::Circle({66, 62}, 11),
                                 P::Union(P::Circle({84, 64}, 10), P::Circle({98, 70}, 8)));
    P::Shape hand = P::Union(finger, P::Union(fist, knuckles));
    P::Shape cuff = P::RoundBox({40, 104}, {100, 124}, 6);
    p.Fill(P::Grow(P::Union(hand, cuff), 5), ink);
    p.Fill(hand, skin);
    p.Fill(cuff, Rgb(90, 170, 255));
    p.Fill(P::Segment({60, 84}, {92, 84}, 2), Rgb(220, 170, 140));
    return p.ToPixels();
}

// Dashes along the straight sides of a rounded frame, the corners drawn whole.
Engine::PixelBuffer Dashline() {
    const float w = static_cast<float>(TutorialArt::DASHLINE_WIDTH);
    const float h = static_cast<float>(TutorialArt::DASHLINE_HEIGHT);
    const float inset = 8.0f, radius = 30.0f, thickness = 5.0f, dash = 26.0f, gap = 18.0f;
    P p(TutorialArt::DASHLINE_WIDTH, TutorialArt::DASHLINE_HEIGHT);
    // The corners and dashes lie well apart, so painting them one by one gives the picture of
    // their union while each fill visits only its own part's pixels.
    const P::Shape frame =
        P::Outline(P::RoundBox({inset, inset}, {w - inset, h - inset}, radius), thickness);
    const float corner = inset + radius;
    std::vector<P::Shape> parts = {
        P::Intersect(frame, P::RoundBox({0, 0}, {corner, corner}, 0)),
        P::Intersect(frame, P::RoundBox({w - corner, 0}, {w, corner}, 0)),
        P::Intersect(frame, P::RoundBox({0, h - corner}, {corner, h}, 0)),
        P::Intersect(frame, P::RoundBox({w - corner, h - corner}, {w, h}, 0))};
    auto side = [&](glm::vec2 a, glm::vec2 b) {
        glm::vec2 d = b - a;
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        glm::vec2 u = d / length;
        // A row of n dashes needs only n - 1 gaps, hence the extra gap in the division. The top
        // side is 448 long: 466 / 44 gives 10 dashes, 422 pixels used and a start of 13, which
        // centres the row.
        int count = static_cast<int>((length + gap) / (dash + gap));
        float used = static_cast<float>(count) * (dash + gap) - gap;
        float start = (length - used) * 0.5f;
        for (int i = 0; i < count; ++i) {
            float s = start + static_cast<float>(i) * (dash + gap);
            parts.push_back(P::Segment(a + u * s, a + u * (s + dash), thickness));
        }
    };
    side({inset + radius + gap, inset}, {w - inset - radius - gap, inset});
    side({inset + radius + gap, h - inset}, {w - inset - radius - gap, h - inset});
    // At height 200 this side runs from 56 to 144 and holds 2 dashes. The height must stay above
    // 112, where the length reaches zero and side would divide by it.
    side({inset, inset + radius + gap}, {inset, h - inset - radius - gap});
    side({w - inset, inset + radius + gap}, {w - inset, h - inset - radius - gap});
    p.Fill(P::RoundBox({inset, inset}, {w - inset, h - inset}, radius), glm::vec4(1, 1, 1, 0.12f));
    // All dark edges go down before any white, so no edge can darken a neighbouring dash.
    for (const P::Shape& part : parts)
        p.Fill(P::Grow(part, 2), Rgb(40, 36, 48, 0.6f));
    for (const P::Shape& part : parts)
        p.Fill(part, Rgb(255, 255, 255));
    return p.ToPixels();
}

}  // namespace

void TutorialArt::AddTo(Engine::SpriteAtlas& atlas) {
    atlas.Add(HAND, [] { return Hand(); });
    atlas.Add(DASHLINE, [] { return Dashline(); });
}

}  // namespace Korvane::Visual
