/*
 * Awake copies Interval and IsPeriodic into the timer, so later changes have no effect; Actions is
 * read at each firing.
 */
#include "game/Misc/TimerBehaviour.h"

#include "engine/time/Time.h"

namespace Korvane::Misc {

void TimerBehaviour::Awake() {
    _timer = Timer(Interval, IsPeriodic, [this] {
        for (const auto& action : Actions)
            if (action) action();
    });
}

void TimerBehaviour::Update() {
    _timer.Tick(Engine::Time::DeltaTime());
}

}  // namespace Korvane::Misc
