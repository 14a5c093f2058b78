#pragma once
// A handle to a sequence: a timeline of tweens, intervals and callbacks played as one tween.
//
// Build it before it first advances (the next tween phase after its creation); then it is fixed.

#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

class SequenceCore;

class Sequence final : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core);

    /// After everything so far. The tween leaves the manager: the sequence now drives it.
    Sequence& Append(const Tween& tween);
    /// At the same time as the last appended (or joined) tween.
    Sequence& Join(const Tween& tween);
    /// At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    SequenceCore& Timeline() const;
};

}  // namespace Engine
