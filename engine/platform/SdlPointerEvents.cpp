/*
 * Maps one SDL event to at most one engine pointer event and keeps no state between calls. Mouse
 * positions arrive in window units and are scaled to drawable pixels, while finger positions
 * arrive as fractions and are multiplied by the pixel size directly. Both are flipped so that y
 * grows upwards, and an event with no counterpart gives nullopt.
 */
#include "engine/platform/SdlPointerEvents.h"

namespace Engine {

namespace {
// With a 540x960 window and 1080x1920 pixels the scale is 2, so the window point (100, 60) becomes
// (200, 1920 - 120) = (200, 1800).
glm::vec2 FromWindow(int x, int y, glm::ivec2 windowSize, glm::ivec2 pixelSize) {
    // A zero window size falls back to scale 1 instead of dividing by zero.
    glm::vec2 scale(windowSize.x > 0 ? static_cast<float>(pixelSize.x) / windowSize.x : 1.0f,
                    windowSize.y > 0 ? static_cast<float>(pixelSize.y) / windowSize.y : 1.0f);
    // SDL counts rows from the top; the engine from the bottom.
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(pixelSize.y) - static_cast<float>(y) * scale.y};
}

// The engine's order is left, right, middle, whereas SDL numbers the middle button before the
// right, so the value cannot simply be shifted.
std::optional<int> MouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}
}  // namespace

std::optional<PointerEvent> SdlPointerEvents::Translate(const SDL_Event& event,
                                                        glm::ivec2 windowSize,
                                                        glm::ivec2 pixelSize) {
    using Kind = PointerEvent::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Without this a tap would arrive twice, once as a finger and once as a mouse press.
            if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            std::optional<int> button = MouseButton(event.button.button);
            if (!button) return std::nullopt;
            return PointerEvent{event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                                *button,
                                FromWindow(event.button.x, event.button.y, windowSize, pixelSize)};
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return PointerEvent{Kind::MouseMove, 0,
                                FromWindow(event.motion.x, event.motion.y, windowSize, pixelSize)};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window, top-left origin.
            glm::vec2 p(event.tfinger.x * static_cast<float>(pixelSize.x),
                        (1.0f - event.tfinger.y) * static_cast<float>(pixelSize.y));
            Kind kind = event.type == SDL_FINGERDOWN ? Kind::TouchBegan
                        : event.type == SDL_FINGERUP ? Kind::TouchEnded
                                                     : Kind::TouchMoved;
            return PointerEvent{kind, static_cast<int>(event.tfinger.fingerId), p};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace Engine
