/*
 * Turns one battle stats node into a struct, giving every number its own permitted range, and
 * finally checks the one rule that ties two fields together.
 */
#include "game/Core/Catalogue/UnitBattleStatsConfigReader.h"

namespace Korvane::Core {

UnitBattleStatsConfig UnitBattleStatsConfigReader::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Name", "BaseHealth", "HealthProgression", "HealthWinsInARowMultiplier",
                           "BaseDamage", "DamageProgression", "DamageWinsInARowMultiplier",
                           "AttackCooldown", "SearchRange", "AttackRange"});
    UnitBattleStatsConfig stats;
    stats.Name = node.String("Name", false);
    // Health and damage at level 1; each level multiplies them by the progression.
    stats.BaseHealth = node.Float("BaseHealth", Range::Above(0.0, 1.0e7));
    // A base health of 100 with 1.1 gives 110 at level 2 and 121 at level 3. Values below 1 weaken
    // the unit as it rises; zero is shut out, as it would leave no health after level 1.
    stats.HealthProgression = node.Float("HealthProgression", Range::Above(0.0, 10.0));
    stats.HealthWinsInARowMultiplier =
        node.Float("HealthWinsInARowMultiplier", Range::Between(0.0, 10.0));
    // Zero is allowed here, unlike for health: a unit may do no damage.
    stats.BaseDamage = node.Float("BaseDamage", Range::Between(0.0, 1.0e7));
    stats.DamageProgression = node.Float("DamageProgression", Range::Above(0.0, 10.0));
    stats.DamageWinsInARowMultiplier =
        node.Float("DamageWinsInARowMultiplier", Range::Between(0.0, 10.0));
    // Seconds between strikes.
    stats.AttackCooldown = node.Float("AttackCooldown", Range::Between(0.05, 60.0));
    // World units; a location is a few dozen units long.
    stats.SearchRange = node.Float("SearchRange", Range::Between(0.0, 100.0));
    stats.AttackRange = node.Float("AttackRange", Range::Between(0.0, 50.0));
    // Equal ranges pass: 3 with 3 is accepted, 3.5 with a search range of 3 is not.
    if (stats.AttackRange > stats.SearchRange)
        node.Child("AttackRange").Fail("must not exceed SearchRange: a unit strikes what it sees");
    return stats;
}

}  // namespace Korvane::Core
