#include "game/Misc/DecimalText.h"

#include <cstdio>
#include <cstdlib>

namespace Korvane::Misc {

std::string DecimalText::Shortest(float value) {
    // Fixed notation only (the web build's libc++ has no float to_chars). The largest float has
    // 39 digits, and 45 decimals reach the smallest, so a finite value always ends the loop.
    constexpr int MAX_DECIMALS = 50;
    char buffer[128];
    for (int decimals = 0; decimals <= MAX_DECIMALS; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace Korvane::Misc
