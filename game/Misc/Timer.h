#pragma once
// A frame-driven countdown that its owner ticks; calls back once or every interval.

#include <functional>

namespace Korvane::Misc {

class Timer {
public:
    Timer() = default;
    /// A new timer is running, with `interval` seconds remaining.
    Timer(float interval, bool isPeriodic, std::function<void()> callback);

    /// Advances by `deltaTime` seconds; fires at most once. A periodic timer carries the overshoot
    /// into the next period; a one-shot timer stops for good after firing.
    void Tick(float deltaTime);
    /// Restores the full interval without restarting a stopped one-shot timer.
    void Reset() { _remainingTime = _interval; }

    float Interval() const { return _interval; }
    float RemainingTime() const { return _remainingTime; }
    float ElapsedTime() const { return _interval - _remainingTime; }
    bool IsWorking() const { return _isWorking; }

private:
    float _interval = 0.0f;
    float _remainingTime = 0.0f;
    bool _isPeriodic = false;
    bool _isWorking = false;
    std::function<void()> _callback;
};

}  // namespace Korvane::Misc
