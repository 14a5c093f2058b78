#pragma once
// A handle to a running tween or sequence: settings, callbacks and control.
//
// Handles are cheap to copy and all name the same tween. An empty handle (default-constructed)
// and a handle to a finished tween are safe to use: control calls then do nothing. A tween inside
// a sequence is driven by its sequence; controlling it directly is refused.

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace Engine {

class Object;
class TweenCore;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    /// Names a tween at all (it may have finished since).
    bool Valid() const { return static_cast<bool>(_core); }
    /// Neither completed nor killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds of one loop.
    float Duration() const;
    /// Seconds advanced so far, delay included.
    float Elapsed() const;
    int CompletedLoops() const;

    /// Settings, before the tween first advances (callbacks: at any time).
    Tween& SetEase(Ease ease);
    /// `parameter`: overshoot of the Back curves, number of runs of the Flash curves.
    Tween& SetEase(Ease ease, float parameter);
    Tween& SetDelay(float seconds);
    /// `loops` times from the start each time; -1 loops forever.
    Tween& SetLoops(int loops);
    /// Real time (the unscaled frame step) instead of game time: runs while the game is paused.
    Tween& SetUnscaledTime(bool unscaled = true);
    /// The object the tween acts on; Tweens:: functions set it. A destroyed target stops the tween.
    Tween& SetTarget(Object* target);
    Tween& OnComplete(std::function<void()> callback);
    /// After each advance, once the new value has been applied.
    Tween& OnUpdate(std::function<void()> callback);

    void Pause();
    void Play();
    /// Jumps to the end (of the current loop when looping forever) and raises OnComplete.
    void Complete();
    /// Stops for good; with `complete` it first jumps to the end and raises OnComplete.
    void Kill(bool complete = false);

    const std::shared_ptr<TweenCore>& Core() const { return _core; }

protected:
    TweenCore* Controlled() const;

    std::shared_ptr<TweenCore> _core;
};

}  // namespace Engine
