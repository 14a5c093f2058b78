#pragma once
// Runs the actions set by the scene assembly after an interval, once or periodically.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "game/Misc/Timer.h"

namespace Korvane::Misc {

class TimerBehaviour : public Engine::Component {
public:
    float Interval = 1.0f;
    bool IsPeriodic = false;
    std::vector<std::function<void()>> Actions;

protected:
    void Awake() override;
    void Update() override;

private:
    Timer _timer;
};

}  // namespace Korvane::Misc
