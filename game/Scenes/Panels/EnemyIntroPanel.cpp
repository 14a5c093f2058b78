/*
 * Builds the popup that introduces an enemy and, separately, the button for the special unit. The
 * popup's card holds a ready-made description for two enemies, and its controller gets both along
 * with a list of other panels to wait for. That list is collected from the canvas once, during the
 * build, so windows added to the canvas later are not in it.
 */
#include "game/Scenes/Panels/EnemyIntroPanel.h"

#include "engine/ui/Button.h"
#include "game/Animations/TweenScaleAnimation.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Visual/EnemyPopupController.h"
#include "game/Visual/Popups/NewWorldPopupController.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/SpecialUnitScreenView.h"

namespace Korvane::Scenes::Panels {
namespace {

const glm::vec4 INK{0.2f, 0.22f, 0.3f, 1.0f};

Engine::GameObject& Enemy(Engine::GameObject& card, const char* name, const char* sprite,
                          const char* title, const char* text) {
    Engine::GameObject& object = Node(card, name, {0, 40}, {800, 700});
    Picture(object, "Picture", {0, 110}, {380, 380}, sprite);
    Label(object, "Name", {0, -150}, {780, 110}, title, Title(84));
    Label(object, "Text", {0, -270}, {780, 120}, text, Text(46, INK));
    // Both descriptions take the same place on the card and would overlap if shown together. They
    // start hidden, and the controller holds a pointer to each.
    object.SetActive(false);
    return object;
}

}  // namespace

Visual::EnemyPopupController& BuildEnemyIntroPanel(Engine::GameObject& canvas,
                                                   Core::LevelDispatcher& dispatcher) {
    Panel panel = FullScreenPanel(canvas, "EnemyPopup");
    Engine::GameObject& card = Card(panel.area, "Card", {0, 60}, {900, 1180});
    Label(card, "Title", {0, 470}, {800, 150}, "New enemy!", Title(104));
    auto& controller = panel.root.AddComponent<Visual::EnemyPopupController>();
    controller.axeEnemyObject = &Enemy(card, "AxeEnemy", "enemy_axe", "Axe fighter",
                                       "Hits hard and takes a beating:\nmeet it with a wall");
    controller.chainsawEnemyObject =
        &Enemy(card, "ChainsawEnemy", "enemy_chainsaw", "Chainsaw",
               "Cuts through anything in its way:\nkeep your ranged units behind walls");
    controller.enemyPopup = &panel.dispatcher;
    controller.levelDispatcher = &dispatcher;
    // The result can be null when the canvas has no such popup. The check further down allows for
    // that, and the waiting list then holds just the result windows' panels.
    controller.newWorldPopupController =
        canvas.GetComponentInChildren<NewWorldPopupController>(true);
    // Built after the result panels and the new-world announcement: it waits for their fades.
    for (auto* window : canvas.GetComponentsInChildren<Visual::ResultWindow>(true))
        controller.waitForPanels.push_back(window->Panel);
    if (auto* world = controller.newWorldPopupController.Get())
        controller.waitForPanels.push_back(world->newWorldPopup);
    // The click goes to the controller and not straight to the panel's dispatcher, so the
    // controller takes part in closing its own popup.
    WideButton(card, "OkButton", {0, -450}, "Got it")
        .OnClick.AddPersistentListener(controller, &Visual::EnemyPopupController::HideEnemyPopup);
    return controller;
}

// The panel mirrors the bomb button across the screen: x is -410 here and 410 there, with the same
// y of -470. Moving one calls for moving the other.
TweenAnimation& BuildSpecialUnitButton(Engine::GameObject& inGameMenu,
                                       Core::PlayerUnitSpawner& spawner,
                                       Core::LevelDispatcher& dispatcher) {
    // Tutorial mode hides the panel; the view shows the button inside it.
    Engine::GameObject& panel = Node(inGameMenu, "SpecialUnitPanel", {-410, -470}, {240, 260});
    Engine::Button& button = IconButton(panel, "SpecialUnitButton", {0, 0}, {190, 190}, "ninja");
    Label(button.gameObject(), "Caption", {0, -120}, {240, 60}, "Ninja",
          {.fontSize = 44, .plate = true});
    // The view is placed on the in-game menu and not on the panel, so it does not depend on the
    // panel being active.
    auto& view = inGameMenu.AddComponent<Visual::SpecialUnitScreenView>();
    view.specialUnitSpawnButton = &button;
    view.unitSpawner = &spawner;
    view.levelDispatcher = &dispatcher;
    // The animation belongs to the panel, so the button and its caption scale together as one
    // piece.
    return panel.AddComponent<TweenScaleAnimation>();
}

}  // namespace Korvane::Scenes::Panels
