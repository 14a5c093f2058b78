#pragma once
// Makes its button unusable for `Duration` seconds of game time after each click.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class Button;
}

namespace Korvane {

class ButtonWithCooldown : public Engine::Component {
public:
    float Duration = 0.5f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Cooldown();

    Engine::Ref<Engine::Button> _button;
    Engine::EventToken _listener{};
};

}  // namespace Korvane
