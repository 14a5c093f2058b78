/*
 * Turns a unit's bonus into the line of text the shop shows. The value becomes a whole percentage
 * first, and the type then picks the wording: stat increases get a plus sign, chances and splash
 * damage do not.
 */
#include "game/Visual/Shop/BonusFormatter.h"

#include "engine/core/Errors.h"

namespace Korvane::Visual {

std::string BonusFormatter::Format(const Core::Bonus& bonus) {
    // Single precision on purpose: 0.53 shows 52, as the authored float really is below 0.53.
    float scaled = bonus.Value * 100.0f;
    // The cast drops the fraction instead of rounding: 0.259 scales to about 25.9 and shows 25.
    std::string percent = std::to_string(static_cast<int>(scaled));
    switch (bonus.Type) {
        case Core::BonusTypes::None:
            return "No bonus";
        case Core::BonusTypes::Health:
            return "+" + percent + "% health";
        case Core::BonusTypes::Damage:
            return "+" + percent + "% damage";
        case Core::BonusTypes::AttackRange:
            return "+" + percent + "% attack range";
        case Core::BonusTypes::ReflectDamage:
            return percent + "% chance to reflect damage";
        case Core::BonusTypes::BlockDamage:
            return percent + "% chance to block damage";
        case Core::BonusTypes::SplashDamage:
            return percent + "% splash damage";
    }
    // Reached only by a value that matches no enumerator, such as a bad number cast to the type.
    // Leaving out a default label lets compilers warn when a new bonus type has no case.
    throw Engine::ArgumentError("BonusFormatter: bonus type " +
                                std::to_string(static_cast<int>(bonus.Type)) + " is out of range");
}

}  // namespace Korvane::Visual
