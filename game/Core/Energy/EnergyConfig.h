#pragma once
// The tuning of the player's energy pool.

#include <string>

#include "game/Core/Config/ConfigReader.h"

namespace Korvane::Core {

struct EnergyConfig {
    std::string Name;
    int BaseAmount = 10;       // maximum at streak level 1
    int IncreasePerLevel = 1;  // added per step of the streak level
    int Limit = 30;            // upper bound of the maximum
    float Regen = 1.0f;        // points per second; 0 or less: none

    static EnergyConfig Read(const ConfigReader::Node& node);
};

}  // namespace Korvane::Core
