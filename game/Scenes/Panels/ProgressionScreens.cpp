/*
 * Hands the battle interface's systems on to the builders of the menu's rows, the shop and the
 * popups, giving each just the systems it takes.
 */
#include "game/Scenes/Panels/ProgressionScreens.h"

#include "engine/core/Errors.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Level/LevelLocationsConfig.h"
#include "game/Scenes/BattleHud.h"
#include "game/Scenes/Panels/LevelStripPanel.h"
#include "game/Scenes/Panels/MainMenuPanel.h"
#include "game/Scenes/Panels/NewWorldPanel.h"
#include "game/Scenes/Panels/ShopPanel.h"
#include "game/Scenes/Panels/UnitPopupPanel.h"
#include "game/Scenes/Panels/UpgradeWindowsPanel.h"

namespace Korvane::Scenes::Panels {

void BuildMenuScreens(const MainMenuPanel& menu, Engine::GameObject& canvas, const HudSystems& s) {
    BuildLevelStrip(menu.progressRow, s.dispatcher);
    BuildUpgradeWindows(menu.upgradeRow, s.wallet, s.units, s.dispatcher);
    // The shop stands over the canvas; the menu's corner receives just the control that opens it.
    BuildShop(canvas, menu.shopCorner, s.wallet, s.units, s.camera);
}

void BuildProgressPopups(Engine::GameObject& canvas, const HudSystems& s) {
    // Checked before either popup is built, so an empty list throws and leaves the canvas as it
    // was.
    if (s.locationCatalogues.empty())
        throw Engine::SetupError("progression screens: no location catalogue");
    BuildNewWorldPopup(canvas, s.locationCatalogues);
    BuildUnitPopups(canvas);
}

}  // namespace Korvane::Scenes::Panels
