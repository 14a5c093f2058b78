/*
 * Attaches the upgrade tutorial to upgrade windows that already exist under the canvas, so
 * BuildUpgradeWindows has to run first. It sorts the windows by unit type, checks everything it
 * needs, and only then adds the overlay and the tutorial component. The melee window is the one
 * the hand points at, and it also supplies the menu and the level dispatcher.
 */
#include "game/Scenes/Panels/UpgradeTutorialPanel.h"

#include <array>

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Tutorial/TutorialUpgrade.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Scenes/Panels/TutorialPanel.h"
#include "game/Visual/Shop/UnitUpgradeWindow.h"
#include "game/Visual/TutorialHand.h"

namespace Korvane::Scenes::Panels {

Core::TutorialUpgrade& BuildUpgradeTutorial(Engine::GameObject& canvas,
                                            Visual::TutorialHand& hand) {
    std::array<Visual::UnitUpgradeWindow*, 3> windows{};
    // The unit type's numeric value is the slot, so the types must number 0 to 2. If two windows
    // share a type, the later one found is kept.
    for (auto* window : canvas.GetComponentsInChildren<Visual::UnitUpgradeWindow>(true))
        windows[static_cast<std::size_t>(window->Type)] = window;
    for (auto* window : windows)
        if (!window) throw Engine::SetupError("upgrade tutorial: an upgrade window is missing");
    // The menu is found by climbing two steps, from window to row to menu. Another node between
    // them would put the overlay under the wrong parent.
    Engine::GameObject* row = windows[1]->gameObject().Parent();
    Engine::GameObject* menu = row ? row->Parent() : nullptr;
    Engine::Button* upgrade = windows[1]->TutorialButton();
    if (!menu || !upgrade) throw Engine::SetupError("upgrade tutorial: no menu or upgrade button");

    // Drawn under the windows' row, so the menu dims around them.
    Engine::GameObject& visuals = Fill(*menu, "UpgradeTutorial");
    visuals.SetSiblingIndex(row->SiblingIndex());
    TweenAnimation& overlay = BuildDimmingOverlay(visuals, "BlackScreen");
    // A child of the overlay, so it appears and disappears with the dimming.
    Label(overlay.gameObject(), "Hint", {0, 330}, {1000, 160}, "Upgrade your fighters!", Title(84));

    auto& tutorial = canvas.AddComponent<Core::TutorialUpgrade>();
    tutorial.blackScreen = &overlay;
    tutorial.barricadePanel = windows[0];
    tutorial.meleeUpgradePanel = windows[1];
    tutorial.rangedPanel = windows[2];
    tutorial.handCursor = &hand;
    tutorial.handCursorPosition = upgrade->GetComponent<Engine::UiRect>();
    tutorial.tutorialObject = &visuals;
    // Taken from the window, so the window must have been given its dispatcher before this call.
    tutorial.levelDispatcher = windows[1]->LevelDispatcher;
    return tutorial;
}

}  // namespace Korvane::Scenes::Panels
