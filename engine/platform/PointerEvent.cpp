/*
 * Hands one event to the Input call for its kind, with the finger id or mouse button passed on
 * unchanged. A cancelled touch passes no position.
 */
#include "engine/platform/PointerEvent.h"

#include "engine/input/Input.h"

namespace Engine {

void PointerEvent::Feed(const PointerEvent& e) {
    switch (e.kind) {
        case Kind::TouchBegan:
            Input::InjectTouchBegan(e.id, e.position);
            break;
        case Kind::TouchMoved:
            Input::InjectTouchMoved(e.id, e.position);
            break;
        case Kind::TouchEnded:
            Input::InjectTouchEnded(e.id, e.position);
            break;
        case Kind::TouchCanceled:
            Input::InjectTouchCanceled(e.id);
            break;
        case Kind::MouseDown:
            // The position goes in before the button, so the press belongs to where the pointer is
            // now, not where it last moved.
            Input::InjectMousePosition(e.position);
            Input::InjectMouseButton(e.id, true);
            break;
        case Kind::MouseUp:
            Input::InjectMousePosition(e.position);
            Input::InjectMouseButton(e.id, false);
            break;
        case Kind::MouseMove:
            Input::InjectMousePosition(e.position);
            break;
    }
}

}  // namespace Engine
