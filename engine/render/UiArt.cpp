/*
 * Paints each generic sprite on its own small canvas and hands the finished pixels to the atlas,
 * which must not hold these names yet and needs a Pack() afterwards. Later fills cover earlier
 * ones.
 */
#include "engine/render/UiArt.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpritePainter.h"

namespace Engine {

void UiArt::AddTo(SpriteAtlas& atlas) {
    using P = SpritePainter;
    const glm::vec4 white(1.0f);
    {
        P p(96, 96);
        p.Fill(P::RoundBox({2, 2}, {94, 94}, 26), white);
        // The corners end 28 pixels in (2 + 26), so a border of 32 keeps them out of the stretched
        // middle.
        atlas.Add(PANEL, p.ToPixels(), glm::vec4(32));
    }
    {
        P p(96, 96);
        // A darker lip under a lighter face reads as a raised key.
        p.Fill(P::RoundBox({2, 8}, {94, 94}, 28), glm::vec4(0.62f, 0.62f, 0.66f, 1.0f));
        p.FillVertical(P::RoundBox({2, 2}, {94, 86}, 28), white, glm::vec4(0.9f, 0.9f, 0.92f, 1), 2,
                       86);
        p.Fill(P::RoundBox({14, 8}, {82, 20}, 6), glm::vec4(1, 1, 1, 0.35f));
        // The bottom border is the larger: the face's lower corners start at y = 58 (86 - 28),
        // exactly 38 above the edge.
        atlas.Add(BUTTON, p.ToPixels(), glm::vec4(34, 38, 34, 34));
    }
    {
        P p(128, 128);
        p.Glow({64, 64}, 63, white, 1.8f);
        atlas.Add(GLOW, p.ToPixels());
    }
    {
        P p(32, 32);
        p.Fill(P::Circle({16, 16}, 14), glm::vec4(0.75f, 0.75f, 0.78f, 1.0f));
        p.Fill(P::Circle({15, 14}, 11), white);
        atlas.Add(PIP, p.ToPixels());
    }
    {
        P p(64, 64);
        p.Fill(P::Circle({32, 32}, 31), white);
        atlas.Add(CIRCLE, p.ToPixels());
    }
    {
        P p(96, 96);
        p.Fill(P::Outline(P::RoundBox({6, 6}, {90, 90}, 24), 3.5f), white);
        atlas.Add(FRAME, p.ToPixels(), glm::vec4(32));
    }
}

}  // namespace Engine
