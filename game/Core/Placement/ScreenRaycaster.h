#pragma once
// Turns the finger on the screen into points on placeable ground: a tap gives one point, a
// finger held down (or dragged) one every frame once it has been down a moment.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane::Core {

class ScreenRaycaster : public Engine::Component {
public:
    static constexpr float MAX_DISTANCE = 100.0f;
    static constexpr float NAV_MESH_TOLERANCE = 0.5f;
    /// Game seconds a press stays down after its first point before it gives one every frame:
    /// longer than a quick tap, short enough that holding feels immediate.
    static constexpr float HOLD_DELAY = 0.25f;

    Engine::Event<const glm::vec3&> OnRaycastHit;
    /// Once per press, on its first frame, when it lands on the world (not the interface) but on
    /// no placeable point: the screen point, for a view to answer the tap that did nothing.
    Engine::Event<const glm::vec2&> OnNothingPlaced;

    /// The pointer's movement this frame, normalised; (0, 0) when it did not move.
    glm::vec2 CursorDelta() const;

protected:
    void Update() override;

private:
    glm::vec2 _cursorDelta{0.0f};
    bool _pressing = false;      // a press was seen last frame
    bool _hitThisPress = false;  // the press has given its first point
    float _heldSinceHit = 0.0f;  // game seconds since then
};

}  // namespace Korvane::Core
