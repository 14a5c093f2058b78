#pragma once
// The easing curves of tweens: Robert Penner's set, plus flash curves that blink between the ends.

#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// The standard overshoot of the Back curves (about 10 %).
inline constexpr float kDefaultBackOvershoot = 1.70158f;
/// How many times a Flash curve runs between the ends by default (odd: it ends at the target).
inline constexpr float kDefaultFlashCount = 3.0f;

/// Eased progress for linear progress t in [0, 1]; 0 at 0 and 1 at 1 (Flash forms: see below).
/// `parameter` is the overshoot of the Back curves and the number of runs of the Flash curves
/// (each run goes from one end to the other, so an even count ends where it started; at least 1).
/// Elastic curves use Penner's amplitude 1 and period 0.3 (0.45 for InOut).
float EaseValue(Ease ease, float t, float parameter);
float EaseValue(Ease ease, float t);
/// The default parameter of `ease` (overshoot or flash count; 0 where unused).
float DefaultEaseParameter(Ease ease);

std::string_view EaseName(Ease ease);

}  // namespace Engine
