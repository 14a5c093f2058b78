#pragma once
// The three branches of the player's units; the value names are part of saved preference keys.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Errors.h"

namespace Korvane::Core {

enum class UnitType { Barricade = 0, Melee = 1, Ranged = 2 };

/// Every value, in enumeration order.
inline constexpr std::array<UnitType, 3> ALL_UNIT_TYPES{UnitType::Barricade, UnitType::Melee,
                                                        UnitType::Ranged};

inline constexpr std::array<std::pair<std::string_view, UnitType>, 3> UNIT_TYPE_NAMES{
    {{"Barricade", UnitType::Barricade}, {"Melee", UnitType::Melee}, {"Ranged", UnitType::Ranged}}};

/// The value's name; an impossible value is an argument error.
inline std::string_view NameOf(UnitType type) {
    for (const auto& [name, value] : UNIT_TYPE_NAMES)
        if (value == type) return name;
    throw Engine::ArgumentError("UnitType out of range: " + std::to_string(static_cast<int>(type)));
}

}  // namespace Korvane::Core
