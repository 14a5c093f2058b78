/*
 * Turns queued touch and mouse events into input state that holds for a frame, and turns presses
 * into interface taps or object clicks. BeginFrame runs in the Input phase and drains the queue
 * through Apply, which updates touches and buttons and calls PointerDown and PointerUp. A release
 * that arrives in the same batch as its press goes back to the queue, so polling code sees the
 * press for a frame before it ends.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

Input::Input(Runtime& runtime) : _runtime(runtime) {
    // The handler captures `this`, so this object must stay at its address for as long as the
    // runtime can call it.
    runtime.AddPhaseHandler(FramePhase::Input, [this] { BeginFrame(); });
}

Input& Input::Current() {
    return Runtime::Current().Service<Input>();
}

int Input::TouchCount() {
    return static_cast<int>(Current()._touches.size());
}

// `index` is a place in this frame's list, not a finger id; a finger's place can shift when an
// earlier touch is erased.
Touch Input::GetTouch(int index) {
    const auto& touches = Current()._touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index));
    return touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < MOUSE_BUTTONS && Current()._mouse[button];
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < MOUSE_BUTTONS && Current()._mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < MOUSE_BUTTONS && Current()._mouseUp[button];
}
glm::vec2 Input::MousePosition() {
    return Current()._mousePosition;
}

glm::vec2 Input::MouseDelta() {
    return Current()._mouseDelta;
}

bool Input::IsPointerOverInterface(glm::vec2 point) {
    Input& in = Current();
    // A test that has been set replaces the UiSystem's answer entirely, for presses and releases
    // as well as for callers.
    if (in._overInterface) return in._overInterface(point);
    if (auto* ui = in._runtime.FindService<UiSystem>()) return ui->IsPointerOverInterface(point);
    return false;
}

void Input::SetPointerOverInterfaceTest(std::function<bool(glm::vec2)> test) {
    Current()._overInterface = std::move(test);
}

void Input::SetInterfaceTapHandler(std::function<void(glm::vec2)> handler) {
    Current()._interfaceTap = std::move(handler);
}

void Input::InjectTouchBegan(int id, glm::vec2 p) {
    Current().Queue({Kind::Began, id, p});
}
void Input::InjectTouchMoved(int id, glm::vec2 p) {
    Current().Queue({Kind::Moved, id, p});
}
void Input::InjectTouchEnded(int id, glm::vec2 p) {
    Current().Queue({Kind::Ended, id, p});
}
void Input::InjectTouchCanceled(int id) {
    Current().Queue({Kind::Canceled, id, {}});
}
void Input::InjectMouseButton(int button, bool down) {
    // Apply indexes the button arrays without checking, so a bad button must be stopped before it
    // is queued.
    if (button < 0 || button >= MOUSE_BUTTONS) return;
    Current().Queue({down ? Kind::MouseDown : Kind::MouseUp, button, {}});
}
void Input::InjectMousePosition(glm::vec2 p) {
    Current().Queue({Kind::MouseMove, 0, p});
}

void Input::Inject(const Event& e) {
    // Finger ids need no such check: they are matched by search and never used as an index.
    const bool mouse = e.kind == Kind::MouseDown || e.kind == Kind::MouseUp;
    if (mouse && (e.id < 0 || e.id >= MOUSE_BUTTONS)) return;
    Current().Queue(e);
}

void Input::SetEventTap(std::function<void(const Event&)> tap) {
    Current()._tap = std::move(tap);
}

void Input::BeginFrame() {
    // A finished touch stays listed for the frame in which it ended, so its last phase can be
    // read, and is dropped here.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.deltaPosition = glm::vec2(0.0f);
        t.phase = TouchPhase::Stationary;
    }
    // Down and up flags last one frame, while `_mouse` keeps the held state across frames.
    std::fill(std::begin(_mouseDown), std::end(_mouseDown), false);
    std::fill(std::begin(_mouseUp), std::end(_mouseUp), false);

    const glm::vec2 mouseBefore = _mousePosition;
    // Collects the events Apply puts off. They are pushed back in reverse, which keeps their order
    // and places them ahead of anything queued meanwhile.
    std::vector<Event> deferred;
    std::deque<Event> batch;
    // Emptying the queue first means that events queued by handlers during this batch wait for the
    // next frame.
    batch.swap(_queue);
    for (const Event& e : batch)
        Apply(e, deferred);
    // Ends of presses that began in this batch wait for the next frame.
    for (auto it = deferred.rbegin(); it != deferred.rend(); ++it)
        _queue.push_front(*it);
    // The net movement over the batch: moves from 10 to 15 and then to 12 give 2.
    _mouseDelta = _mousePosition - mouseBefore;
}

// Applies one event or puts it in `deferred`. For a mouse button's down, up, down in one batch,
// the first down applies now and the other two wait; the next frame applies both, so it reports
// the button as released and pressed.
void Input::Apply(const Event& e, std::vector<Event>& deferred) {
    auto find = [&](int id) {
        return std::find_if(_touches.begin(), _touches.end(),
                            [id](const Touch& t) { return t.fingerId == id; });
    };
    // Once an end is deferred, later events of the same finger or button wait behind it.
    auto group = [](const Event& x) {
        // Buttons and fingers are grouped apart because button 0 and finger 0 share an id but must
        // not hold each other back.
        return x.kind == Kind::MouseDown || x.kind == Kind::MouseUp ? 1
               : x.kind == Kind::MouseMove                          ? 2
                                                                    : 0;
    };
    // Mouse moves never wait, so a deferred button release later uses the mouse position current
    // at that time.
    if (group(e) != 2 && std::any_of(deferred.begin(), deferred.end(), [&](const Event& d) {
            return group(d) == group(e) && d.id == e.id;
        })) {
        deferred.push_back(e);
        return;
    }
    switch (e.kind) {
        case Kind::Began: {
            auto it = find(e.id);
            if (it != _touches.end()) {  // a repeated down: treat as a move
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                break;
            }
            _touches.push_back({e.id, e.position, glm::vec2(0.0f), TouchPhase::Began});
            PointerDown(e.id, e.position);
            break;
        }
        case Kind::Moved: {
            auto it = find(e.id);
            if (it == _touches.end()) break;
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            // A touch keeps Began for its whole first frame even if it moves; the check for ends
            // below relies on this.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            break;
        }
        case Kind::Ended:
        case Kind::Canceled: {
            auto it = find(e.id);
            if (it == _touches.end()) break;
            // BeginFrame reset older touches to Stationary, so Began here means that the press
            // came in this same batch.
            if (it->phase == TouchPhase::Began) {
                deferred.push_back(e);
                break;
            }
            if (e.kind == Kind::Ended) {
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                it->phase = TouchPhase::Ended;
                PointerUp(e.id, e.position);
            } else {
                it->phase = TouchPhase::Canceled;
                // Forgetting the press means a cancelled touch causes neither a tap nor a click.
                std::erase_if(_presses, [&](const Press& p) { return p.pointer == e.id; });
            }
            break;
        }
        case Kind::MouseDown:
            // A repeated down is ignored, so it neither raises the down flag again nor restarts
            // the press.
            if (_mouse[e.id]) break;
            _mouse[e.id] = true;
            _mouseDown[e.id] = true;
            // Only button 0 taps and clicks; it shares the press list with fingers under its own
            // pointer id.
            if (e.id == 0) PointerDown(MOUSE_POINTER, _mousePosition);
            break;
        case Kind::MouseUp:
            if (!_mouse[e.id]) break;
            if (_mouseDown[e.id]) {
                deferred.push_back(e);
                break;
            }
            _mouse[e.id] = false;
            _mouseUp[e.id] = true;
            if (e.id == 0) PointerUp(MOUSE_POINTER, _mousePosition);
            break;
        case Kind::MouseMove:
            _mousePosition = e.position;
            break;
    }
}

GameObject* Input::ObjectUnder(glm::vec2 position) const {
    Camera* camera = Camera::Main();
    // Without a main camera or a physics world there is nothing to pick, so the press gets no
    // target.
    if (!camera || !_runtime.FindService<PhysicsWorld>()) return nullptr;
    const Ray ray = camera->ScreenPointToRay(position);
    auto hit = Physics::Raycast(ray, camera->FarClipPlane() - camera->NearClipPlane(),
                                camera->CullingMask());
    return hit ? hit->gameObject : nullptr;
}

void Input::PointerDown(int pointer, glm::vec2 position) {
    // Keeps at most one press per pointer, replacing one left without a release.
    std::erase_if(_presses, [&](const Press& p) { return p.pointer == pointer; });
    const bool onInterface = IsPointerOverInterface(position);
    // Where a press begins decides its kind: one that starts on the interface never targets the
    // object behind it.
    Press press{pointer, onInterface, onInterface ? nullptr : ObjectUnder(position), nullptr};
    if (onInterface)
        if (auto* ui = _runtime.FindService<UiSystem>()) press.button = ui->TapTarget(position);
    _presses.push_back(press);
}

void Input::PointerUp(int pointer, glm::vec2 position) {
    auto it = std::find_if(_presses.begin(), _presses.end(),
                           [&](const Press& p) { return p.pointer == pointer; });
    if (it == _presses.end()) return;
    // Copied because the erase invalidates `it`; the press is also gone before any handler runs.
    const Press press = *it;
    _presses.erase(it);
    if (press.onInterface) {
        // An installed handler takes the place of the UiSystem and gets only the position, not the
        // button that was pressed.
        if (_interfaceTap)
            _interfaceTap(position);
        else if (auto* ui = _runtime.FindService<UiSystem>())
            ui->Release(press.button.Get(), position);
        return;
    }
    GameObject* target = press.target.Get();
    // A click needs the release over the same object, with no interface in the way: pressing on
    // one object and releasing on another does nothing.
    if (!target || IsPointerOverInterface(position) || ObjectUnder(position) != target) return;
    // References are gathered first because a click handler may change the object's components
    // during the loop. Each is resolved and checked as active only when its turn comes, so an
    // earlier handler can disable a later one.
    std::vector<Ref<Component>> components;
    for (const auto& c : target->Components())
        components.emplace_back(c.get());
    for (auto& ref : components)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled())
            ComponentHooks::PointerClick(*c);
}

}  // namespace Engine
