#pragma once
// The condition that unlocks a unit, with the text the shop's unlock task shows.

#include <string>

#include "game/Core/Units/Requirements.h"

namespace Korvane::Core {

struct UnlockRequirement {
    Requirements Requirement = Requirements::None;
    float Value = 0.0f;
    std::string Description;
};

}  // namespace Korvane::Core
