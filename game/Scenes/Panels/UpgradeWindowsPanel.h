#pragma once
// The three upgrade windows of the main menu, Barricade, Melee and Ranged from left to right:
// the unit's picture, its type level, its skin progress and the paid upgrade control with its
// price. They stay in view on the menu, so the upgrade tutorial can point at one.

#include <array>

#include "engine/scene/GameObject.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Korvane::Core {
class LevelDispatcher;
class PlayerWallet;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Visual {
class UnitUpgradeWindow;
}

namespace Korvane::Scenes::Panels {

/// Fills `row` (the menu's 1040 x 380 upgrade row) with the windows, in unit type order.
std::array<Visual::UnitUpgradeWindow*, 3> BuildUpgradeWindows(Engine::GameObject& row,
                                                              Core::PlayerWallet& wallet,
                                                              Core::UnitsDataProvider& units,
                                                              Core::LevelDispatcher& dispatcher);

}  // namespace Korvane::Scenes::Panels
