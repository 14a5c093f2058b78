#pragma once
// The main menu: the title, the balances, the start control and the sound switch, with named
// rows left free for the controls that open the upgrade windows and the shop.

#include "engine/scene/GameObject.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Engine {
class Button;
}

namespace Korvane::Core {
class PlayerWallet;
}

namespace Korvane::Visual {
class BattleMenus;
}

namespace Korvane::Scenes::Panels {

struct MainMenuPanel {
    Panel panel;
    Engine::Button& startButton;
    /// Empty rows of the layout, for the screens that open from the menu:
    /// the progress strip under the title (1000 x 180),
    Engine::GameObject& progressRow;
    /// the row of the three upgrade controls above the start button (1040 x 380),
    Engine::GameObject& upgradeRow;
    /// and the corner opposite the sound switch, for the shop's control (200 x 200).
    Engine::GameObject& shopCorner;
};

/// Builds the menu and binds its start control to `menus`, which opens the scene on it.
MainMenuPanel BuildMainMenu(Engine::GameObject& canvas, Core::PlayerWallet& wallet,
                            Visual::BattleMenus& menus);

}  // namespace Korvane::Scenes::Panels
