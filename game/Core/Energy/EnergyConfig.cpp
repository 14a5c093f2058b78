#include "game/Core/Energy/EnergyConfig.h"

namespace Korvane::Core {

EnergyConfig EnergyConfig::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Name", "BaseAmount", "IncreasePerLevel", "Limit", "Regen"});
    EnergyConfig config;
    config.Name = node.String("Name", false);
    // A maximum of 0 places nothing and sizes the enemy force to nothing: the level never ends.
    config.BaseAmount = node.Int("BaseAmount", Range::Between(1, 10000));
    config.IncreasePerLevel = node.Int("IncreasePerLevel", Range::Between(0, 10000));
    config.Limit = node.Int("Limit", Range::Between(1, 100000));
    // Points per second; 0 turns regeneration off.
    config.Regen = node.Float("Regen", Range::Between(0.0, 100.0));
    return config;
}

}  // namespace Korvane::Core
