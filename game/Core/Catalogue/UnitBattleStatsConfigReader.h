#pragma once
// Reads one unit kind's battle tuning from a configuration node.

#include "game/Core/Config/ConfigReader.h"
#include "game/Core/Units/UnitBattleStatsConfig.h"

namespace Korvane::Core {

class UnitBattleStatsConfigReader {
public:
    /// Every field is required; ranges and progressions must be usable (no negatives, no zero
    /// cooldown or health).
    static UnitBattleStatsConfig Read(const ConfigReader::Node& node);
};

}  // namespace Korvane::Core
