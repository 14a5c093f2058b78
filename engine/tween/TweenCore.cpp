/*
 * Moves one tween along its total time, through delay, start and loops to completion. Advance adds
 * a step and calls Goto, which a sequence also calls directly for its children; subclasses supply
 * the length and the visible effect through virtual methods. Completion and killing are separate
 * flags, and either makes the tween inactive.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/time/Time.h"

namespace Engine {

TweenCore::TweenCore() : _createdFrame(Runtime::HasCurrent() ? Time::FrameCount() : 0) {}

double TweenCore::FullDuration() const {
    if (_loops < 0) return std::numeric_limits<double>::infinity();
    return _delay + Duration() * _loops;
}

// The comparison is false for NaN as well, so that and negative delays become 0.
void TweenCore::SetDelay(double seconds) {
    _delay = seconds > 0.0 ? seconds : 0.0;
}

void TweenCore::SetLoops(int loops) {
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
}

void TweenCore::SetTarget(Object* target) {
    _target = Ref<Object>(target);
    // Remembered separately because a null reference alone cannot tell a destroyed target from one
    // that was never set.
    _hasTarget = target != nullptr;
}

bool TweenCore::IsTarget(const Object& object) const {
    return _hasTarget && _target.Get() == &object;
}

void TweenCore::SafeCall(const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("[Tween] unhandled exception in a tween callback: ") + e.what());
    } catch (...) {
        Log::Error("[Tween] unhandled exception in a tween callback");
    }
}

void TweenCore::Advance(double seconds) {
    if (!IsActive() || !_playing) return;
    Goto(_position + seconds);
}

void TweenCore::Goto(double time) {
    if (!IsActive()) return;
    if (TargetGone()) {
        _killed = true;
        return;
    }
    if (time < _position) time = _position;
    _position = time;
    if (time < _delay) return;
    if (!_started) {
        _started = true;
        Startup();
    }
    double t = time - _delay;
    double d = Duration();
    if (d <= 0.0) {
        // Zero length: each loop is over as soon as it starts.
        ApplyLoopTime(0.0);
        Finish();
        return;
    }
    // An endless loop far behind skips whole loops rather than replaying each one.
    double loopsBehind = std::floor(t / d) - _completedLoops;
    if (_loops < 0 && loopsBehind > 2.0) {
        // Leaves one whole loop to replay. With d = 1, t = 5.5 and no loops done, 5 - 1 = 4 are
        // skipped; the loop below then finishes the fifth and shows 0.5 of the sixth.
        _completedLoops += static_cast<int>(loopsBehind) - 1;
        BeginLoop();
    }
    while (IsActive()) {
        double loopEnd = (_completedLoops + 1) * d;
        if (t < loopEnd) {
            ApplyLoopTime(t - _completedLoops * d);
            SafeCall(_onUpdate);
            return;
        }
        // Shows the exact end before counting the loop, so a large step cannot skip the final
        // value or items late in a sequence.
        ApplyLoopTime(d);
        if (!IsActive()) return;  // a callback inside the loop killed it
        ++_completedLoops;
        if (_loops >= 0 && _completedLoops >= _loops) {
            SafeCall(_onUpdate);
            Finish();
            return;
        }
        BeginLoop();
    }
}

void TweenCore::Finish() {
    if (!IsActive()) return;
    // Set before the callback, so a Complete or Kill(true) made from inside it does not raise
    // OnComplete again.
    _complete = true;
    SafeCall(_onComplete);
}

void TweenCore::Complete() {
    if (!IsActive()) return;
    if (TargetGone()) {
        _killed = true;
        return;
    }
    // Completing during the delay must still capture start values before the end is applied.
    if (!_started) {
        _started = true;
        Startup();
    }
    ApplyLoopTime(Duration());
    if (_loops > 0) _completedLoops = _loops;
    _position = std::max(_position, _loops > 0 ? FullDuration() : _position);
    Finish();
}

void TweenCore::Kill(bool complete) {
    if (complete) Complete();
    _killed = true;
}

bool TweenCore::StopIfTargetGone() {
    if (!IsActive() || !TargetGone()) return false;
    _killed = true;
    return true;
}

void TweenCore::RewindForLoop() {
    if (_killed) return;
    _position = 0.0;
    _completedLoops = 0;
    // Makes a finished child active again. The started flag stays set, so Startup is not repeated,
    // though the delay is waited out once more.
    _complete = false;
    BeginLoop();
}

}  // namespace Engine
