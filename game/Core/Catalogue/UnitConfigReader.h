#pragma once
// Reads one unit kind's authored values from a configuration node.

#include "game/Core/Config/ConfigNameIndex.h"
#include "game/Core/Config/ConfigReader.h"
#include "game/Core/Units/UnitConfig.h"

namespace Korvane::Core {

class UnitConfigReader {
public:
    /// World units: the farthest a melee unit (player Melee, enemy) may strike from.
    static constexpr float MELEE_MAX_ATTACK_RANGE = 3.0f;

    /// `isPlayerUnit`: catalogue entries need a type and four icons and may not be enemies; the
    /// other units (enemy kinds, the ninja) only need id, name, template, class and stats.
    static UnitConfig::Settings Read(const ConfigReader::Node& node,
                                     const ConfigNameIndex<const UnitBattleStatsConfig>& stats,
                                     bool isPlayerUnit);
    static Bonus ReadBonus(const ConfigReader::Node& node);
    static UnlockRequirement ReadUnlockRequirement(const ConfigReader::Node& node);
};

}  // namespace Korvane::Core
