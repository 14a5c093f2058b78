/*
 * Fits a canvas of limited aspect into a browser page and maps page coordinates to buffer pixels.
 * Place fixes the CSS size, offset and buffer size, and SafeInsets reads that placement to find
 * how far each inset gets past the bars. ToScreen needs no placement, only the two sizes.
 */
#include "engine/platform/CanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

CanvasPlacement CanvasLayout::Place(glm::vec2 pageCss, float devicePixelRatio) {
    CanvasPlacement placement;
    glm::vec2 page(std::max(pageCss.x, 1.0f), std::max(pageCss.y, 1.0f));
    // std::max lets a NaN first argument through, so NaN and infinite pages are both caught here.
    if (!std::isfinite(page.x) || !std::isfinite(page.y)) page = {1.0f, 1.0f};
    glm::vec2 size = page;
    const float aspect = page.x / page.y;
    if (aspect > WIDEST_ASPECT)
        size.x = page.y * WIDEST_ASPECT;
    else if (aspect < NARROWEST_ASPECT)
        size.y = page.x / NARROWEST_ASPECT;
    placement.cssSize = size;
    placement.cssOffset = (page - size) * 0.5f;

    float ratio = std::isfinite(devicePixelRatio) ? std::max(devicePixelRatio, 1.0f) : 1.0f;
    const float longSide = std::max(size.x, size.y) * ratio;
    // At ratio 2 a 1200 x 1600 canvas would be 3200 pixels tall; the ratio drops to 1.6, giving
    // 1920 x 2560.
    if (longSide > MAX_LONG_SIDE) ratio *= MAX_LONG_SIDE / longSide;
    placement.pixelSize = {std::max(1, static_cast<int>(std::lround(size.x * ratio))),
                           std::max(1, static_cast<int>(std::lround(size.y * ratio)))};
    return placement;
}

UiInsets CanvasLayout::SafeInsets(const CanvasPlacement& placement, glm::vec2 pageCss,
                                  const UiInsets& pageInsets) {
    const glm::vec2 size = placement.cssSize;
    if (!(size.x > 0.0f && size.y > 0.0f)) return {};
    const glm::vec2 ratio = glm::vec2(placement.pixelSize) / size;
    const glm::vec2 far = pageCss - placement.cssOffset - size;  // page beyond the right, bottom
    // An inset of 47 behind a bar of 30 leaves 17 CSS pixels, or 34 at ratio 2; the half-side cap
    // keeps opposite insets from crossing.
    auto reach = [](float inset, float bar, float side, float pixels) {
        if (!std::isfinite(inset)) return 0.0f;
        return std::clamp(inset - bar, 0.0f, side * 0.5f) * pixels;
    };
    return {reach(pageInsets.left, placement.cssOffset.x, size.x, ratio.x),
            reach(pageInsets.right, far.x, size.x, ratio.x),
            reach(pageInsets.top, placement.cssOffset.y, size.y, ratio.y),
            reach(pageInsets.bottom, far.y, size.y, ratio.y)};
}

glm::vec2 CanvasLayout::ToScreen(glm::vec2 cssInCanvas, glm::vec2 canvasCss, glm::ivec2 pixelSize) {
    const glm::vec2 pixels(pixelSize);
    glm::vec2 scale(canvasCss.x > 0.0f ? pixels.x / canvasCss.x : 1.0f,
                    canvasCss.y > 0.0f ? pixels.y / canvasCss.y : 1.0f);
    // The page counts rows from the top; the engine from the bottom.
    return {cssInCanvas.x * scale.x, pixels.y - cssInCanvas.y * scale.y};
}

}  // namespace Engine
