#pragma once
// Turns SDL's mouse and finger events into pointer events in screen pixels (origin bottom-left,
// y up), the coordinates the input service and the interface use.

#include <optional>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/platform/PointerEvent.h"

namespace Engine {

class SdlPointerEvents {
public:
    /// `windowSize` in SDL's window units (mouse coordinates), `pixelSize` the drawable size: they
    /// differ on high-DPI screens. Returns nothing for other events, for mouse events SDL made up
    /// from touches (the finger events carry them), and for buttons beyond the third.
    static std::optional<PointerEvent> Translate(const SDL_Event& event, glm::ivec2 windowSize,
                                                 glm::ivec2 pixelSize);
};

}  // namespace Engine
