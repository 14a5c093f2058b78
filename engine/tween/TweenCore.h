#pragma once
// The running state of one tween or sequence, shared by its handles and the tween manager.
//
// Time only moves forward. Total time covers the delay, then each loop in turn; a tween captures
// its start values the first time it gets past its delay, so a tween inside a sequence starts
// from whatever the earlier parts of the sequence left behind.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Ref.h"

namespace Engine {

class TweenCore {
public:
    TweenCore();
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    /// Seconds of one loop.
    virtual double Duration() const = 0;
    /// Delay plus every loop; infinite for endless loops.
    double FullDuration() const;

    // Settings (before the tween starts, except callbacks and pausing).
    void SetDelay(double seconds);
    double Delay() const { return _delay; }
    /// -1 loops forever; 0 is taken as 1.
    void SetLoops(int loops);
    int Loops() const { return _loops; }
    void SetUnscaledTime(bool unscaled) { _unscaled = unscaled; }
    bool UsesUnscaledTime() const { return _unscaled; }
    /// The object the tween acts on: when it is destroyed the tween stops without completing.
    void SetTarget(Object* target);
    Object* Target() const { return _target.Get(); }
    bool HasTarget() const { return _hasTarget; }
    bool IsTarget(const Object& object) const;
    void SetOnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }
    void SetOnUpdate(std::function<void()> callback) { _onUpdate = std::move(callback); }

    // State.
    bool IsActive() const { return !_killed && !_complete; }
    bool IsKilled() const { return _killed; }
    bool IsComplete() const { return _complete; }
    bool IsPlaying() const { return IsActive() && _playing; }
    bool HasStarted() const { return _started; }
    /// Total time advanced, delay included.
    double Position() const { return _position; }
    int CompletedLoops() const { return _completedLoops; }
    bool IsNested() const { return _nested; }
    std::uint64_t CreatedFrame() const { return _createdFrame; }

    // Control.
    void Pause() { _playing = false; }
    void Play() { _playing = true; }
    /// Advances by `seconds` of the tween's own time (paused tweens stay put).
    void Advance(double seconds);
    /// Moves to total time `time` (never backwards).
    void Goto(double time);
    /// Jumps to the end of the tween (the current loop when looping forever) and raises OnComplete.
    void Complete();
    /// Stops for good; with `complete`, first jumps to the end as Complete does.
    void Kill(bool complete);

    /// Kills the tween (without completing) when its target has been destroyed; true if it did.
    bool StopIfTargetGone();

    /// Called when a sequence takes this tween in.
    void MarkNested() { _nested = true; }
    /// Back to the start of the loop timeline for a new loop of the enclosing sequence; start
    /// values already captured are kept.
    void RewindForLoop();

protected:
    /// Captures start values; runs once, when the tween first gets past its delay.
    virtual void Startup() {}
    /// Shows the state at time `t` (0..Duration) of the current loop.
    virtual void ApplyLoopTime(double t) = 0;
    /// A new loop begins.
    virtual void BeginLoop() {}
    /// Runs a callback; an exception from it is logged, and the tween goes on.
    static void SafeCall(const std::function<void()>& callback);

private:
    bool TargetGone() const { return _hasTarget && !_target.Get(); }
    void Finish();

    Ref<Object> _target;
    bool _hasTarget = false;
    double _delay = 0.0;
    int _loops = 1;
    bool _unscaled = false;
    std::function<void()> _onComplete;
    std::function<void()> _onUpdate;

    double _position = 0.0;
    int _completedLoops = 0;
    bool _started = false;
    bool _complete = false;
    bool _killed = false;
    bool _playing = true;
    bool _nested = false;
    std::uint64_t _createdFrame = 0;
};

}  // namespace Engine
