#pragma once
// Touches and mouse of the current frame, fed by back ends, tests and the autoplay.
//
// Injected events queue up and take effect together in the input phase at the start of the
// next frame, so every component sees the same state for a whole frame. A touch that ends in
// the frame it began is seen as Began for one frame and Ended in the next (likewise a mouse
// click), so a quick tap is never lost. Ended and Canceled touches are listed for the frame
// in which they end.
//
// Taps: a press and release (touch or primary mouse button) that lands on the interface clicks
// the button it was pressed on, and only if it is released on that button too: a panel that
// appears under a held finger is never pressed by it. A press elsewhere goes to the
// OnPointerClick hooks of the object whose collider the main camera's ray hits at both press
// and release.

#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Touch.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Button;
class GameObject;

class Input : public RuntimeService {
public:
    /// One fed event, as queued (a replay records and feeds these).
    enum class Kind { Began, Moved, Ended, Canceled, MouseDown, MouseUp, MouseMove };
    struct Event {
        Kind kind;
        int id;  // finger id, or mouse button
        glm::vec2 position;
    };

    explicit Input(Runtime& runtime);

    static Input& Current();

    // The current frame.
    static int TouchCount();
    /// Touches in the order their fingers went down; throws std::out_of_range past the count.
    static Touch GetTouch(int index);
    /// Held this frame (0 primary, 1 secondary, 2 middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pixels, origin bottom-left, y up.
    static glm::vec2 MousePosition();
    /// The pointer's movement since the last frame, pixels (the mouse's counterpart of a
    /// touch's deltaPosition).
    static glm::vec2 MouseDelta();

    /// Whether any interface element lies under a screen point. Without a test plugged in,
    /// the runtime's interface (if any) answers.
    static bool IsPointerOverInterface(glm::vec2 point);
    static void SetPointerOverInterfaceTest(std::function<bool(glm::vec2)> test);
    /// Receives taps that land on the interface, at the release point; without one, the
    /// runtime's interface clicks the button pressed, when released on it.
    static void SetInterfaceTapHandler(std::function<void(glm::vec2)> handler);

    // Feeding, from back ends, tests and the autoplay.
    static void InjectTouchBegan(int fingerId, glm::vec2 position);
    static void InjectTouchMoved(int fingerId, glm::vec2 position);
    static void InjectTouchEnded(int fingerId, glm::vec2 position);
    static void InjectTouchCanceled(int fingerId);
    static void InjectMouseButton(int button, bool down);
    static void InjectMousePosition(glm::vec2 position);
    /// Feeds one event as recorded (an out-of-range mouse button is dropped).
    static void Inject(const Event& event);
    /// Sees every event fed from now on, as it is queued; null removes it.
    static void SetEventTap(std::function<void(const Event&)> tap);

    /// The input phase: applies queued events, then routes finished taps.
    void BeginFrame();

private:
    struct Press {
        int pointer;  // finger id, or MOUSE_POINTER
        bool onInterface;
        Ref<GameObject> target;
        Ref<Button> button;  // the interface's button under the press, if any
    };
    static constexpr int MOUSE_POINTER = -1;
    static constexpr int MOUSE_BUTTONS = 3;

    void Queue(Event e) {
        if (_tap) _tap(e);
        _queue.push_back(e);
    }
    void Apply(const Event& e, std::vector<Event>& deferred);
    void PointerDown(int pointer, glm::vec2 position);
    void PointerUp(int pointer, glm::vec2 position);
    GameObject* ObjectUnder(glm::vec2 position) const;

    Runtime& _runtime;
    std::deque<Event> _queue;
    std::vector<Touch> _touches;
    bool _mouse[MOUSE_BUTTONS] = {};
    bool _mouseDown[MOUSE_BUTTONS] = {};
    bool _mouseUp[MOUSE_BUTTONS] = {};
    glm::vec2 _mousePosition{0.0f};
    glm::vec2 _mouseDelta{0.0f};
    std::function<bool(glm::vec2)> _overInterface;
    std::function<void(glm::vec2)> _interfaceTap;
    std::function<void(const Event&)> _tap;
    std::vector<Press> _presses;
};

}  // namespace Engine
