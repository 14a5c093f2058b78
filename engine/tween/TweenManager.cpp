/*
 * Advances the registered tweens once per frame and drops those that are finished or owned by a
 * sequence. The constructor hooks Update into the tween phase, and callbacks run from there may
 * add or kill tweens while the list is being walked. Removal therefore waits in Compact until no
 * update is running.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

TweenManager::TweenManager(Runtime& runtime) {
    // The handler captures this, so the manager must stay at its address for as long as the
    // handler can be called.
    runtime.AddPhaseHandler(FramePhase::Tweens, [this] {
        Update(Time::DeltaTime(), Time::UnscaledDeltaTime(), Time::FrameCount());
    });
}

TweenManager& TweenManager::Current() {
    return Runtime::Current().Service<TweenManager>();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDt, float unscaledDt, std::uint64_t frame) {
    // A counter rather than a flag, so an Update nested in a callback does not allow removal while
    // the outer pass still uses its index.
    ++_updating;
    // Tweens added during the pass are appended and, made in this frame, wait for the next.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // Copied because a callback may add a tween and reallocate the vector, which would
        // invalidate a reference.
        std::shared_ptr<TweenCore> tween = _tweens[i];
        // The target is checked here because Advance returns early for a paused tween, which would
        // otherwise stay listed after its target is gone.
        if (tween->IsNested() || tween->StopIfTargetGone() || !tween->IsActive()) continue;
        if (tween->CreatedFrame() >= frame) continue;
        tween->Advance(tween->UsesUnscaledTime() ? unscaledDt : scaledDt);
    }
    --_updating;
    Compact();
}

void TweenManager::Compact() {
    if (_updating > 0) return;
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) {
        return t->IsNested() || !t->IsActive();
    });
}

int TweenManager::Kill(const Object& target, bool complete) {
    // Completing one tween may start or kill others: work on a snapshot.
    std::vector<std::shared_ptr<TweenCore>> snapshot = _tweens;
    int killed = 0;
    for (const auto& tween : snapshot) {
        // State is tested on each visit, so a tween stopped by an earlier one's callback is not
        // counted.
        if (tween->IsNested() || !tween->IsActive() || !tween->IsTarget(target)) continue;
        tween->Kill(complete);
        ++killed;
    }
    Compact();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> snapshot = _tweens;
    int killed = 0;
    for (const auto& tween : snapshot) {
        if (tween->IsNested() || !tween->IsActive()) continue;
        tween->Kill(complete);
        ++killed;
    }
    Compact();
    return killed;
}

int TweenManager::CountFor(const Object& target) const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [&](const auto& t) {
        // Stopped tweens can remain listed until the next Compact, so the list size alone would
        // count too many.
        return !t->IsNested() && t->IsActive() && t->IsTarget(target);
    }));
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(),
                      [](const auto& t) { return !t->IsNested() && t->IsActive(); }));
}

}  // namespace Engine
