#include "game/Core/Catalogue/UnitBattleStatsConfigReader.h"

namespace Korvane::Core {

UnitBattleStatsConfig UnitBattleStatsConfigReader::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Name", "BaseHealth", "HealthProgression", "HealthWinsInARowMultiplier",
                           "BaseDamage", "DamageProgression", "DamageWinsInARowMultiplier",
                           "AttackCooldown", "SearchRange", "AttackRange"});
    UnitBattleStatsConfig stats;
    stats.Name = node.String("Name", false);
    stats.BaseHealth = node.Float("BaseHealth", Range::Positive());
    stats.HealthProgression = node.Float("HealthProgression", Range::Positive());
    stats.HealthWinsInARowMultiplier =
        node.Float("HealthWinsInARowMultiplier", Range::NonNegative());
    stats.BaseDamage = node.Float("BaseDamage", Range::NonNegative());
    stats.DamageProgression = node.Float("DamageProgression", Range::Positive());
    stats.DamageWinsInARowMultiplier =
        node.Float("DamageWinsInARowMultiplier", Range::NonNegative());
    stats.AttackCooldown = node.Float("AttackCooldown", Range::Positive());
    stats.SearchRange = node.Float("SearchRange", Range::NonNegative());
    stats.AttackRange = node.Float("AttackRange", Range::NonNegative());
    return stats;
}

}  // namespace Korvane::Core
