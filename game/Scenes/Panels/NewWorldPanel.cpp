/*
 * Builds the popup that announces a new world and hands its parts to a NewWorldPopupController. No
 * click is bound here: the controller receives the continue button itself.
 */
#include "game/Scenes/Panels/NewWorldPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Level/LevelLocationsConfig.h"
#include "game/Visual/Looks/IconArt.h"
#include "game/Visual/Popups/NewWorldPopupController.h"

namespace Korvane::Scenes::Panels {

NewWorldPopupController& BuildNewWorldPopup(Engine::GameObject& canvas,
                                            std::vector<Core::LevelLocationsConfig*> catalogues) {
    Panel panel = FullScreenPanel(canvas, "NewWorldPopup");
    Engine::GameObject& card = Card(panel.area, "Card", {0, 40}, {900, 1000});
    Label(card, "Heading", {0, 400}, {840, 110}, "New world!", Title(90));
    auto& controller = panel.root.AddComponent<NewWorldPopupController>();
    // The vector is moved, but its elements are plain pointers. The catalogues stay with their
    // owner and must live as long as the controller uses them.
    controller.locationsConfigs = std::move(catalogues);
    controller.newWorldPopup = &panel.dispatcher;
    // The name starts empty, and the controller gets the label to fill in.
    controller.locationLabel = &Label(card, "WorldName", {0, 280}, {840, 130}, "", Title(120));
    // Both pictures share one spot. The controller gets their owning objects, not the images, so
    // that it can switch them as a whole.
    controller.winterLocationObject =
        &Picture(card, "Winter", {0, -20}, {440, 440}, Visual::IconArt::WORLD_WINTER).Owner();
    controller.japanLocationObject =
        &Picture(card, "Japan", {0, -20}, {440, 440}, Visual::IconArt::WORLD_JAPAN).Owner();
    controller.continueButton = &WideButton(card, "ContinueButton", {0, -380}, "Continue");
    return controller;
}

}  // namespace Korvane::Scenes::Panels
