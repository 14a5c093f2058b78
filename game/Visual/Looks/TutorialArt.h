#pragma once
// The tutorials' sprites: the pointing hand, the dashed placement marker and the dimming overlay.

namespace Engine {
class SpriteAtlas;
}

namespace Korvane::Visual {

class TutorialArt {
public:
    /// 128 x 128; the fingertip is at HAND_TIP (pixels from the top-left corner).
    static constexpr const char* HAND = "tutorial_hand";
    static constexpr float HAND_TIP_X = 46.0f, HAND_TIP_Y = 8.0f;
    /// A dashed rounded frame, drawn at DASHLINE_WIDTH x DASHLINE_HEIGHT pixels.
    static constexpr const char* DASHLINE = "tutorial_dashline";
    static constexpr int DASHLINE_WIDTH = 560, DASHLINE_HEIGHT = 200;

    static void AddTo(Engine::SpriteAtlas& atlas);
};

}  // namespace Korvane::Visual
