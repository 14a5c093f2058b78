#pragma once
// Moves its object to a target and back, for ever: a move of Duration, a wait of Duration +
// Delay, then a jump back.

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace Korvane::Visual {

class ObjectMovement : public Engine::Component {
public:
    glm::vec3 TargetPosition{0.0f};
    float Duration = 1.0f;
    float Delay = 0.0f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    glm::vec3 _initialPosition{0.0f};
    Engine::Sequence _sequence;
};

}  // namespace Korvane::Visual
