#include "game/Misc/AbbrevationUtility.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace Korvane::Misc {

namespace {

// Ascending thresholds; from 1e12 up these are the nearest floats, not exact powers of ten.
const std::array<std::pair<float, const char*>, 8> abbrevations{{
    {1000.0f, "K"},
    {1000000.0f, "M"},
    {1e9f, "B"},
    {1e12f, "T"},
    {1e15f, "AA"},
    {1e18f, "AB"},
    {1e21f, "AC"},
    {1e24f, "AD"},
}};

// Floor to a 32-bit integer; out-of-range values saturate instead of overflowing.
int FloorToInt(float value) {
    if (std::isnan(value)) return 0;
    float floored = std::floor(value);
    if (floored <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (floored >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(floored);
}

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(float number) {
    float magnitude = std::fabs(number);
    for (auto it = abbrevations.rbegin(); it != abbrevations.rend(); ++it) {
        if (magnitude < it->first) continue;
        float scaled = number / it->first * 10.0f;
        float shown = static_cast<float>(FloorToInt(scaled)) / 10.0f;
        char text[64];
        std::snprintf(text, sizeof text, "%.1f%s", static_cast<double>(shown), it->second);
        return text;
    }
    return std::to_string(FloorToInt(number));
}

}  // namespace Korvane::Misc
