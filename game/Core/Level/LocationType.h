#pragma once
// The three worlds a location belongs to.

#include <array>
#include <string_view>
#include <utility>

namespace Korvane::Core {

enum class LocationType : int { City = 0, Winter = 1, Japan = 2 };

inline constexpr std::array<std::pair<std::string_view, LocationType>, 3> LOCATION_TYPE_NAMES{
    {{"City", LocationType::City},
     {"Winter", LocationType::Winter},
     {"Japan", LocationType::Japan}}};

/// The world's name; "unknown" for a value outside the enumeration.
constexpr std::string_view NameOf(LocationType world) {
    for (const auto& [name, value] : LOCATION_TYPE_NAMES)
        if (value == world) return name;
    return "unknown";
}

}  // namespace Korvane::Core
