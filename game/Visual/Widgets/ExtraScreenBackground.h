#pragma once
// Slides an interface element by Speed x Offset every frame and snaps it back every Interval
// seconds: a scrolling background pattern.

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace Engine {
class UiRect;
}

namespace Korvane::Visual {

class ExtraScreenBackground : public Engine::Component {
public:
    glm::vec2 Offset{0.0f};
    float Speed = 0.0f;
    float Interval = 1.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::UiRect> _rect;
    glm::vec2 _position{0.0f};
    float _time = 0.0f;
};

}  // namespace Korvane::Visual
