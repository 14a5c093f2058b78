#include "game/Misc/Timer.h"

namespace Korvane::Misc {

Timer::Timer(float interval, bool isPeriodic, std::function<void()> callback)
    : _interval(interval),
      _remainingTime(interval),
      _isPeriodic(isPeriodic),
      _isWorking(true),
      _callback(std::move(callback)) {}

void Timer::Tick(float deltaTime) {
    if (!_isWorking) return;
    _remainingTime -= deltaTime;
    if (_remainingTime > 0.0f) return;
    // The callback sees the timer as it was when it fired.
    if (_callback) _callback();
    _isWorking = _isPeriodic;
    if (_isPeriodic) _remainingTime += _interval;
}

}  // namespace Korvane::Misc
