/*
 * Turns one unit entry into settings, with helpers for the bonus and the unlock requirement. The
 * flag sets how strict it is: several fields that a player's unit must state may be left out by
 * another unit, which then gets a default. Rules that join fields, such as reach by class or
 * splash for tanks, use values read earlier, so the order of the reads matters.
 */
#include "game/Core/Catalogue/UnitConfigReader.h"

#include <cmath>

#include "engine/core/Format.h"

namespace Korvane::Core {

Bonus UnitConfigReader::ReadBonus(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Type", "Value"});
    Bonus bonus;
    bonus.Type = node.Enum<BonusTypes>("Type", BONUS_TYPE_NAMES);
    // A fraction: 0.15 is 15 %.
    bonus.Value = node.FloatOr("Value", 0.0f, Range::Between(0.0, 10.0));
    return bonus;
}

UnlockRequirement UnitConfigReader::ReadUnlockRequirement(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Requirement", "Value", "Description"});
    UnlockRequirement requirement;
    requirement.Requirement = node.Enum<Requirements>("Requirement", REQUIREMENT_NAMES);
    switch (requirement.Requirement) {
        case Requirements::None:
            // Only 0 fits this range, so a leftover number under None is an error and is not
            // silently ignored.
            requirement.Value = node.FloatOr("Value", 0.0f, Range::Between(0.0, 0.0));
            break;
        case Requirements::FinishBranch:
            // A unit id; read as a whole number so a fraction cannot be truncated silently.
            requirement.Value = static_cast<float>(node.Int("Value", Range::Between(0, 1000000)));
            break;
        case Requirements::Buy:
            // Crystals.
            requirement.Value = node.Float("Value", Range::Above(0.0, 1.0e6));
            break;
    }
    requirement.Description = node.StringOr("Description", "");
    return requirement;
}

UnitConfig::Settings UnitConfigReader::Read(
    const ConfigReader::Node& node, const ConfigNameIndex<const UnitBattleStatsConfig>& stats,
    bool isPlayerUnit) {
    node.ExpectOnlyFields({"Id", "Name", "Type", "Template", "Class", "Stats", "Splash", "Bonus",
                           "EnergyCost", "BasePrice", "UnlockRequirement", "IsOpenedByDefault",
                           "Icons"});
    UnitConfig::Settings settings;
    settings.Id = node.Int("Id", Range::Between(0, 1000000));
    settings.Name = node.String("Name", false);
    // Another unit without a Type counts as Melee, so with class MeleePlayer it falls under the
    // reach limit below.
    settings.Type = isPlayerUnit ? node.Enum<UnitType>("Type", UNIT_TYPE_NAMES)
                                 : node.EnumOr<UnitType>("Type", UnitType::Melee, UNIT_TYPE_NAMES);
    settings.TemplateName = node.String("Template", false);
    settings.Class = node.Enum<UnitClass>("Class", UNIT_CLASS_NAMES);
    if (isPlayerUnit && settings.Class == UnitClass::MeleeEnemy)
        node.Child("Class").Fail("an enemy class cannot be a unit of the player's catalogue");
    // The settings keep the address and not a copy, so the stats have to outlive them.
    settings.BattleStatsConfig = &stats.Resolve(node, "Stats");
    // MeleePlayer alone does not make a unit melee: with another Type it may strike from any range
    // its stats allow. For a melee unit an AttackRange of 3 passes and 3.5 fails.
    bool isMelee = settings.Class == UnitClass::MeleeEnemy ||
                   (settings.Class == UnitClass::MeleePlayer && settings.Type == UnitType::Melee);
    if (isMelee && settings.BattleStatsConfig->AttackRange > MELEE_MAX_ATTACK_RANGE)
        node.Child("Stats").Fail(
            Engine::Format("a melee unit's AttackRange must be at most {0}; that of {1} is {2}",
                           MELEE_MAX_ATTACK_RANGE, settings.BattleStatsConfig->Name,
                           settings.BattleStatsConfig->AttackRange));

    // Splash belongs to tanks alone. Elsewhere its mere presence is an error, so nobody tunes a
    // value that has no effect.
    if (settings.Class == UnitClass::Tank) {
        ConfigReader::Node splash = node.Child("Splash");
        splash.ExpectOnlyFields({"Range", "DamagePercent"});
        // World units around the struck unit, and the share of the damage dealt there.
        settings.SplashRange = splash.Float("Range", Range::Between(0.0, 50.0));
        // A factor in spite of its name: 0.5 is half the damage, 1 all of it, and 50 for "50 %" is
        // refused.
        settings.SplashDamagePercent = splash.Float("DamagePercent", Range::Between(0.0, 10.0));
    } else if (auto splash = node.OptionalChild("Splash")) {
        splash->Fail("only a unit of class Tank deals splash damage");
    }

    settings.Bonus = node.Has("Bonus") ? ReadBonus(node.Child("Bonus")) : Bonus{};
    // The shop and the placement bar need these of every player unit; other units never pay.
    const Range cost = Range::Between(0, 1000);
    const Range price = Range::Between(0.0, 1.0e9);  // money; upgrades double it per level
    // Another unit may omit the cost and gets 0, but a cost it does state is held to the same
    // range.
    settings.EnergyCost =
        isPlayerUnit ? node.Int("EnergyCost", cost) : node.IntOr("EnergyCost", 0, cost);
    settings.BasePrice =
        isPlayerUnit ? node.Float("BasePrice", price) : node.FloatOr("BasePrice", 0.0f, price);
    settings.UnlockRequirement = node.Has("UnlockRequirement")
                                     ? ReadUnlockRequirement(node.Child("UnlockRequirement"))
                                     : UnlockRequirement{};
    // Closed when absent; the catalogue check later demands at least one opened unit of each type.
    settings.IsOpenedByDefault = node.BoolOr("IsOpenedByDefault", false);
    // Other units may go without icons, but once they have the field it is read by the same rule
    // as a player's.
    if (isPlayerUnit || node.Has("Icons")) {
        auto icons = node.Array("Icons", UnitConfig::MAX_SKINS);
        for (std::size_t i = 0; i < icons.size(); ++i)
            settings.Icons[i] = icons[i].AsString(false);
    }
    return settings;
}

}  // namespace Korvane::Core
