#pragma once
// A number on screen that counts to each new value instead of jumping to it, the way rewards
// and balances are shown: the label is rewritten on every step and ends on the exact value.

#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {
class Object;
}

namespace Korvane::Visual {

class CountingNumber {
public:
    /// Writes the label for a shown amount.
    using Writer = std::function<void(float shown)>;

    /// Shows `value` at once, stopping any count.
    void Set(float value, const Writer& write);
    /// Counts from the shown amount to `value` over `seconds` of game time (at once when not
    /// above 0), writing on every step; `owner` ends the count when it is destroyed.
    void CountTo(Engine::Object* owner, float value, float seconds, Writer write);

    float Shown() const { return _shown; }
    float Target() const { return _target; }
    bool IsCounting() const { return _tween.IsActive(); }

private:
    float _shown = 0.0f;
    float _target = 0.0f;
    Engine::Tween _tween;
};

}  // namespace Korvane::Visual
