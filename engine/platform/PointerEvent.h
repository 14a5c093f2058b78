#pragma once
// A touch or mouse event in screen pixels (origin bottom-left, y up), as every back end turns its
// own events into, and the one way they reach Input.

#include <glm/vec2.hpp>

namespace Engine {

struct PointerEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCanceled,
        MouseDown,
        MouseUp,
        MouseMove
    };
    Kind kind;
    /// Finger id for touches; mouse button for presses (0 primary, 1 secondary, 2 middle).
    int id = 0;
    glm::vec2 position{0.0f};

    /// Queues the event on the current runtime's Input.
    static void Feed(const PointerEvent& event);
};

}  // namespace Engine
