#pragma once
// Where a browser page's canvas goes and how its pointer coordinates map to the engine's, kept
// apart from the browser calls so it can be tested anywhere.
//
// The interface is laid out for portrait screens from 9:21 to tablets' 3:4: inside that range the
// canvas fills the page; a wider page (a phone turned sideways, a desktop window) shows it
// letterboxed in the middle at 3:4, a taller one at 9:21, never cut.

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace Engine {

struct CanvasPlacement {
    /// Canvas size and top-left offset in CSS pixels, inside the page.
    glm::vec2 cssSize{0.0f};
    glm::vec2 cssOffset{0.0f};
    /// The drawing buffer: CSS size times the device pixel ratio, at least 1 x 1.
    glm::ivec2 pixelSize{1};
};

class CanvasLayout {
public:
    static constexpr float WIDEST_ASPECT = 3.0f / 4.0f;  // width / height
    static constexpr float NARROWEST_ASPECT = 9.0f / 21.0f;
    /// Buffers beyond this many pixels on their long side are drawn at a lower ratio: a phone
    /// with a ratio of 4 gains nothing visible for the fill cost.
    static constexpr int MAX_LONG_SIDE = 2560;

    /// The canvas for a page of `pageCss` CSS pixels at `devicePixelRatio` (values below 1 or not
    /// finite count as 1).
    static CanvasPlacement Place(glm::vec2 pageCss, float devicePixelRatio);

    /// The page's safe-area insets (`env(safe-area-inset-*)`, CSS pixels) as they reach into a
    /// canvas placed on a page of `pageCss`, in the canvas's drawing-buffer pixels: the bars of a
    /// letterbox already keep the picture clear of what they cover.
    static UiInsets SafeInsets(const CanvasPlacement& placement, glm::vec2 pageCss,
                               const UiInsets& pageInsets);

    /// A point in CSS pixels from the canvas's top-left corner, in the engine's screen pixels
    /// (origin bottom-left, y up) of a buffer of `pixelSize`.
    static glm::vec2 ToScreen(glm::vec2 cssInCanvas, glm::vec2 canvasCss, glm::ivec2 pixelSize);
};

}  // namespace Engine
