#pragma once
// A descriptive bonus shown in the shop: its kind and a fraction (0.15 means 15 %).

#include "game/Core/Units/BonusTypes.h"

namespace Korvane::Core {

struct Bonus {
    BonusTypes Type = BonusTypes::None;
    float Value = 0.0f;
};

}  // namespace Korvane::Core
