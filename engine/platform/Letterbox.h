#pragma once
// Where a game made for one shape of screen is drawn in a window of another: the widest part of
// the window it may fill, centred, with bars at the sides beyond it.

#include <cmath>

#include <glm/glm.hpp>

namespace Engine {

struct ViewportRect {
    glm::ivec2 origin{0};  // pixels from the window's bottom-left corner
    glm::ivec2 size{0};    // pixels
};

/// The drawn part of a window of `pixels`: all of it unless it is wider than `maxAspect`
/// (width / height; 0 or less: no limit), else the centred `maxAspect` part of its full height.
inline ViewportRect Letterbox(glm::ivec2 pixels, float maxAspect) {
    if (!(maxAspect > 0.0f) || pixels.y <= 0 ||
        static_cast<float>(pixels.x) <= maxAspect * static_cast<float>(pixels.y))
        return {{0, 0}, pixels};
    const int width =
        std::max(1, static_cast<int>(std::lround(maxAspect * static_cast<float>(pixels.y))));
    return {{(pixels.x - width) / 2, 0}, {width, pixels.y}};
}

}  // namespace Engine
