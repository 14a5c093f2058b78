#include "game/Core/Placement/ScreenRaycaster.h"

#include <optional>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/nav/NavQuery.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/Core/Placement/PlaceableArea.h"

namespace Korvane::Core {

glm::vec2 ScreenRaycaster::CursorDelta() const {
    float length = glm::length(_cursorDelta);
    return length <= 0.00001f ? glm::vec2(0.0f) : _cursorDelta / length;
}

namespace {

// The first finger still on the screen: a touch is listed in the frame it ends, but a lifted
// finger no longer presses.
std::optional<Engine::Touch> FirstFingerDown() {
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        Engine::Touch touch = Engine::Input::GetTouch(i);
        if (touch.phase != Engine::TouchPhase::Ended && touch.phase != Engine::TouchPhase::Canceled)
            return touch;
    }
    return std::nullopt;
}

}  // namespace

void ScreenRaycaster::Update() {
    using Engine::Input;
    std::optional<Engine::Touch> finger = FirstFingerDown();
    if (!finger && !Input::GetMouseButton(0)) {
        _cursorDelta = glm::vec2(0.0f);
        _pressing = _hitThisPress = false;
        _heldSinceHit = 0.0f;
        return;
    }
    const bool pressBegan = !std::exchange(_pressing, true);
    if (_hitThisPress) _heldSinceHit += Engine::Time::DeltaTime();
    // A mouse has no first touch: its pointer position and movement stand in for one.
    Engine::Touch pointer;
    if (finger) {
        pointer = *finger;
    } else {
        pointer.position = Input::MousePosition();
        // Movement counts from the press on: a tap faces its barricade across the road, whatever
        // the pointer did before the button went down.
        pointer.deltaPosition =
            Input::GetMouseButtonDown(0) ? glm::vec2(0.0f) : Input::MouseDelta();
    }
    if (Input::IsPointerOverInterface(pointer.position)) return;
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    Engine::Ray ray = camera->ScreenPointToRay(pointer.position);
    _cursorDelta = pointer.deltaPosition;
    auto hit = Engine::Physics::Raycast(ray, MAX_DISTANCE, Engine::Physics::DEFAULT_RAYCAST_LAYERS);
    if (!hit || !hit->gameObject || !hit->gameObject->GetComponent<PlaceableArea>() ||
        !Engine::NavQuery::SamplePosition(hit->point, NAV_MESH_TOLERANCE)) {
        if (pressBegan) OnNothingPlaced.Raise(pointer.position);
        return;
    }
    // A tap gives one point; only a press held past the delay gives one every frame.
    if (_hitThisPress && _heldSinceHit < HOLD_DELAY) return;
    _hitThisPress = true;
    OnRaycastHit.Raise(hit->point);
}

}  // namespace Korvane::Core
