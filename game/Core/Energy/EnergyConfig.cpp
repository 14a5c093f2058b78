#include "game/Core/Energy/EnergyConfig.h"

namespace Korvane::Core {

EnergyConfig EnergyConfig::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Name", "BaseAmount", "IncreasePerLevel", "Limit", "Regen"});
    EnergyConfig config;
    config.Name = node.String("Name", false);
    config.BaseAmount = node.Int("BaseAmount", Range::NonNegative());
    config.IncreasePerLevel = node.Int("IncreasePerLevel", Range::NonNegative());
    config.Limit = node.Int("Limit", Range::NonNegative());
    config.Regen = node.Float("Regen");
    return config;
}

}  // namespace Korvane::Core
