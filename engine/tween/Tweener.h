#pragma once
// A tween of one value over a duration: start value captured on start, eased progress applied.

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

class Tweener final : public TweenCore {
public:
    /// `startup` captures the start value; `apply` shows eased progress p (0 at the start, 1 at the
    /// end, beyond for overshooting eases). The default ease is out-quad.
    Tweener(double duration, std::function<void()> startup, std::function<void(float)> apply,
            Ease ease = Ease::OutQuad);

    double Duration() const override { return _duration; }
    void SetEase(Ease ease) { SetEase(ease, DefaultEaseParameter(ease)); }
    void SetEase(Ease ease, float parameter) {
        _ease = ease;
        _easeParameter = parameter;
    }
    Ease GetEase() const { return _ease; }

protected:
    void Startup() override;
    void ApplyLoopTime(double t) override;

private:
    double _duration;
    std::function<void()> _startup;
    std::function<void(float)> _apply;
    Ease _ease;
    float _easeParameter;
};

}  // namespace Engine
