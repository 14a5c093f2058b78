#include "game/Core/Placement/ScreenRaycaster.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/nav/NavQuery.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/Core/Placement/PlaceableArea.h"

namespace Korvane::Core {

glm::vec2 ScreenRaycaster::CursorDelta() const {
    float length = glm::length(_cursorDelta);
    return length <= 0.00001f ? glm::vec2(0.0f) : _cursorDelta / length;
}

void ScreenRaycaster::Update() {
    using Engine::Input;
    bool touching = Input::TouchCount() > 0;
    if (!touching && !Input::GetMouseButton(0)) {
        _cursorDelta = glm::vec2(0.0f);
        return;
    }
    // A mouse has no first touch: its pointer position and movement stand in for one.
    Engine::Touch pointer;
    if (touching) {
        pointer = Input::GetTouch(0);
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
    if (!hit || !hit->gameObject || !hit->gameObject->GetComponent<PlaceableArea>()) return;
    if (!Engine::NavQuery::SamplePosition(hit->point, NAV_MESH_TOLERANCE)) return;
    OnRaycastHit.Raise(hit->point);
}

}  // namespace Korvane::Core
