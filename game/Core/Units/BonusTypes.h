/*
 * Defines the bonus kinds together with a constexpr table that pairs each kind with its text name.
 */
#pragma once
// The kinds of descriptive bonus a unit advertises in the shop.

#include <array>
#include <string_view>
#include <utility>

namespace Korvane::Core {

enum class BonusTypes {
    None = 0,
    Health = 1,
    Damage = 2,
    AttackRange = 3,
    ReflectDamage = 4,
    BlockDamage = 5,
    SplashDamage = 6
};

// A new kind needs its own row here and a larger array size, or it will have no name.
inline constexpr std::array<std::pair<std::string_view, BonusTypes>, 7> BONUS_TYPE_NAMES{{
    {"None", BonusTypes::None},
    {"Health", BonusTypes::Health},
    {"Damage", BonusTypes::Damage},
    {"AttackRange", BonusTypes::AttackRange},
    {"ReflectDamage", BonusTypes::ReflectDamage},
    {"BlockDamage", BonusTypes::BlockDamage},
    {"SplashDamage", BonusTypes::SplashDamage},
}};

}  // namespace Korvane::Core
