#pragma once
// Destroys its own object (with everything on it) after a delay of game time.

#include "engine/scene/Component.h"
#include "game/Misc/Timer.h"

namespace Korvane::Misc {

class DestroyAfterTime : public Engine::Component {
public:
    float Delay = 1.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    Timer _timer;
};

}  // namespace Korvane::Misc
