#include "engine/tween/Tweener.h"

namespace Engine {

Tweener::Tweener(double duration, std::function<void()> startup, std::function<void(float)> apply,
                 Ease ease)
    : _duration(duration > 0.0 ? duration : 0.0),
      _startup(std::move(startup)),
      _apply(std::move(apply)),
      _ease(ease),
      _easeParameter(DefaultEaseParameter(ease)) {}

void Tweener::Startup() {
    if (_startup) _startup();
}

void Tweener::ApplyLoopTime(double t) {
    float linear = _duration > 0.0 ? static_cast<float>(t / _duration) : 1.0f;
    if (linear > 1.0f) linear = 1.0f;
    // The end is exact whatever the curve's rounding; flash curves may end back at the start.
    bool flash = _ease == Ease::Flash || _ease == Ease::InFlash || _ease == Ease::OutFlash ||
                 _ease == Ease::InOutFlash;
    float eased = linear >= 1.0f && !flash ? 1.0f : EaseValue(_ease, linear, _easeParameter);
    if (_apply) _apply(eased);
}

}  // namespace Engine
