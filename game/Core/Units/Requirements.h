#pragma once
// How a locked unit becomes unlocked.

#include <array>
#include <string_view>
#include <utility>

namespace Korvane::Core {

/// `FinishBranch`: Value is the prerequisite unit's Id; `Buy`: Value is a price in crystals.
enum class Requirements { None = 0, FinishBranch = 1, Buy = 3 };

inline constexpr std::array<std::pair<std::string_view, Requirements>, 3> REQUIREMENT_NAMES{{
    {"None", Requirements::None},
    {"FinishBranch", Requirements::FinishBranch},
    {"Buy", Requirements::Buy},
}};

}  // namespace Korvane::Core
