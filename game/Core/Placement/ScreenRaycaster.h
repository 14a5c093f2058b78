#pragma once
// Turns the finger on the screen into points on placeable ground, every frame it is down.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane::Core {

class ScreenRaycaster : public Engine::Component {
public:
    static constexpr float MAX_DISTANCE = 100.0f;
    static constexpr float NAV_MESH_TOLERANCE = 0.5f;

    Engine::Event<const glm::vec3&> OnRaycastHit;

    /// The pointer's movement this frame, normalised; (0, 0) when it did not move.
    glm::vec2 CursorDelta() const;

protected:
    void Update() override;

private:
    glm::vec2 _cursorDelta{0.0f};
};

}  // namespace Korvane::Core
