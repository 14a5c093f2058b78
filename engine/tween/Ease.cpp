/*
 * Maps linear progress to eased progress by choosing a formula in one switch. The short overload
 * of EaseValue fills in the default parameter and calls the long one, which computes simple curves
 * in place and hands bounce, elastic, power and flash shapes to the helpers above it. Nothing is
 * stored between calls, so a result depends only on the arguments. Inputs are not clamped in
 * general; only some curves pin or guard their ends.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of the same steepness, joined where they touch 1. Each later branch shifts t so
// that zero falls on the low point of its arc, then lifts the arc by that low point's height. At t
// = 1 the last one gives 7.5625 * (0.125 / 2.75)^2 + 0.984375 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The out curve turned about the centre point, so both bounces share one set of constants.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

float ElasticIn(float t, float period) {
    // The formula leaves a small remainder at t = 0 because 2^-10 is not zero, so the ends are
    // returned exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // A quarter period of phase shift puts the sine at its extreme at the end: with t - 1 = 0 the
    // sine is sin(-pi/2) = -1, and the leading minus makes the result 1.
    float s = period / 4.0f;
    t -= 1.0f;
    return -(std::exp2(10.0f * t) * std::sin((t - s) * 2.0f * kPi / period));
}

// The decaying counterpart of ElasticIn: the sine starts at -1, so the curve leaves from -1 + 1 =
// 0 and swings around 1 with a shrinking amplitude.
float ElasticOut(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = period / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float ElasticInOut(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float p = 0.3f * 1.5f;
    constexpr float s = p / 4.0f;
    // Maps 0..1 to -1..1 so that the sign picks the half. At the middle the wave is -1 and both
    // forms give 0.5, which keeps the curve continuous.
    t = t * 2.0f - 1.0f;
    float wave = std::sin((t - s) * 2.0f * kPi / p);
    if (t < 0.0f) return -0.5f * std::exp2(10.0f * t) * wave;
    return 0.5f * std::exp2(-10.0f * t) * wave + 1.0f;
}

// Scales the power curve to half size for the first half and mirrors it for the second. With power
// 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float InOutPower(float t, int power) {
    if (t < 0.5f) return 0.5f * std::pow(2.0f * t, static_cast<float>(power));
    return 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, static_cast<float>(power));
}

float InOutQuad(float t) {
    return InOutPower(t, 2);
}

/// Runs between 0 and 1 `count` times, each run shaped by `shape` (0..1 -> 0..1).
template <typename Shape>
float Flash(float t, float count, Shape shape) {
    // The count is rounded to a whole number of runs, halves away from zero, and raised to at
    // least one: 2.5 becomes 3 and 0 becomes 1.
    int runs = std::max(1, static_cast<int>(std::lround(count)));
    // Progress past the end holds the final value instead of starting another run.
    if (t >= 1.0f) return (runs % 2 == 1) ? 1.0f : 0.0f;
    float x = std::max(t, 0.0f) * static_cast<float>(runs);
    // The whole part of x numbers the run and the fraction is the progress within it. With 3 runs,
    // t = 0.4 gives x = 1.2: run 1, fraction 0.2.
    int run = static_cast<int>(x);
    float f = shape(x - static_cast<float>(run));
    // Odd runs travel back, so the example above with a linear shape yields 1 - 0.2 = 0.8.
    return (run % 2 == 0) ? f : 1.0f - f;
}

}  // namespace

float DefaultEaseParameter(Ease ease) {
    switch (ease) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return kDefaultBackOvershoot;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return kDefaultFlashCount;
        default:
            return 0.0f;
    }
}

float EaseValue(Ease ease, float t) {
    // The default is chosen per curve because the same argument means overshoot for one family and
    // run count for another.
    return EaseValue(ease, t, DefaultEaseParameter(ease));
}

float EaseValue(Ease ease, float t, float parameter) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // At t = 0 the exponential is 2^-10 rather than 0, so the start is pinned; at t = 1 it
            // is exactly 1.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
            return 0.5f * (2.0f - std::exp2(-20.0f * t + 10.0f));
        case Ease::InCirc:
            // The clamp keeps the square root real when t lies slightly above 1, where 1 - t * t
            // turns negative and would yield NaN.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            float u = 2.0f * t;
            if (u < 1.0f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InElastic:
            return ElasticIn(t, 0.3f);
        case Ease::OutElastic:
            return ElasticOut(t, 0.3f);
        case Ease::InOutElastic:
            return ElasticInOut(t);
        case Ease::InBack: {
            float s = parameter;
            // Negative while t < s / (s + 1), about 0.63 for the default overshoot, which makes
            // the pull back before the start. At t = 1 the bracket is s + 1 - s = 1, so the end is
            // reached for any overshoot.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            float s = parameter;
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            float s = parameter * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            // Shifts the second half to -1..0. At the middle u is -1, the bracket is -1 and the
            // result is 0.5 * (-1 + 2) = 0.5, where the first half also ends.
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a complete bounce at half height; the second is lifted by 0.5 to
            // continue from the first.
            return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash:
            return Flash(t, parameter, [](float x) { return x; });
        case Ease::InFlash:
            return Flash(t, parameter, [](float x) { return x * x; });
        case Ease::OutFlash:
            return Flash(t, parameter, [](float x) { return -x * (x - 2.0f); });
        case Ease::InOutFlash:
            return Flash(t, parameter, InOutQuad);
    }
    // Reached only by a value that is no enumerator, which then behaves as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    // Indexed by the enumerator's value, so the order must match the Ease enum exactly; a curve
    // added there needs its name at the same place here.
    static constexpr std::string_view names[] = {
        "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
        "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
        "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
        "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
        "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
        "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash"};
    // A negative value converts to a very large index, so the single upper bound check covers both
    // ends.
    auto index = static_cast<std::size_t>(ease);
    return index < std::size(names) ? names[index] : "Unknown";
}

}  // namespace Engine
