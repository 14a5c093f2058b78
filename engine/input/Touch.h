#pragma once
// One finger on the screen as the current frame sees it.

#include <glm/glm.hpp>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Pixels, origin bottom-left, y up.
    glm::vec2 position{0.0f};
    /// Movement since the previous frame, pixels.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Engine
