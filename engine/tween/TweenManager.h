#pragma once
// The tweens of one runtime: advances them in the frame's tween phase and finds them by target.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/Runtime.h"

namespace Engine {

class Object;
class TweenCore;

class TweenManager final : public RuntimeService {
public:
    /// Fills FramePhase::Tweens of `runtime`.
    explicit TweenManager(Runtime& runtime);

    /// The manager of the current runtime.
    static TweenManager& Current();

    void Add(std::shared_ptr<TweenCore> tween);
    /// One tween phase: game-time tweens move by `scaledDt`, real-time ones by `unscaledDt`.
    /// A tween first moves in the first frame after the one it was created in, so a tween made
    /// during frame N shows its start value until frame N + 1.
    void Update(float scaledDt, float unscaledDt, std::uint64_t frame);

    /// Kills every running tween (not those inside sequences) whose target is `target`, completing
    /// them first when asked. Returns how many were killed.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    /// Running tweens whose target is `target`.
    int CountFor(const Object& target) const;
    /// Running top-level tweens and sequences.
    std::size_t ActiveCount() const;

private:
    void Compact();

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    int _updating = 0;
};

}  // namespace Engine
