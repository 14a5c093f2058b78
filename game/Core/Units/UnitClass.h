#pragma once
// Which behaviour class a unit template is built with.

#include <array>
#include <string_view>
#include <utility>

namespace Korvane::Core {

/// Ranged player units are MeleePlayer with a long attack range: the class decides the
/// behaviour states, the battle stats decide the reach.
enum class UnitClass { Barricade, MeleePlayer, MeleeEnemy, Tank };

inline constexpr std::array<std::pair<std::string_view, UnitClass>, 4> UNIT_CLASS_NAMES{{
    {"Barricade", UnitClass::Barricade},
    {"MeleePlayer", UnitClass::MeleePlayer},
    {"MeleeEnemy", UnitClass::MeleeEnemy},
    {"Tank", UnitClass::Tank},
}};

}  // namespace Korvane::Core
