/*
 * Builds the battle's bomb button, the popup that offers a bomb and the tutorial's dimming
 * overlay, then wires them to two controllers. BombPopupController and TutorialBomb share the same
 * bomb button, bomb service and level dispatcher, and the popup also holds the tutorial. The
 * button and overlay belong to the in-game menu, while the popup hangs from the canvas. Which of
 * the popup's action buttons shows is left to the controller.
 */
#include "game/Scenes/Panels/BombPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Tutorial/TutorialBomb.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Scenes/Panels/TutorialPanel.h"
#include "game/Services/Ads.h"
#include "game/Visual/AdPaidButton.h"
#include "game/Visual/BombPopupController.h"
#include "game/Visual/Looks/RewardArt.h"
#include "game/Visual/TutorialHand.h"

namespace Korvane::Scenes::Panels {
namespace {

const glm::vec2 BOMB_BUTTON_POSITION{410, -470};  // right, just above the selection bar

// On the card's top-right corner, clear of the title.
Engine::Button& CloseButton(Engine::GameObject& card) {
    // The 900 x 1180 card has its corner at {450, 590}, so the button's centre lies 20 inside both
    // edges and the button overhangs them by 50. Its lower edge at 500 stays above the title box,
    // which ends at 495.
    Engine::Button& button = IconButton(card, "CloseButton", {430, 570}, {140, 140}, "button_wide");
    Label(button.gameObject(), "X", {0, 4}, {110, 110}, "X", Title(80));
    return button;
}

}  // namespace

BombPanel BuildBombPanel(Engine::GameObject& canvas, Engine::GameObject& inGameMenu,
                         Core::BombService& bombService, Core::LevelDispatcher& dispatcher,
                         Visual::TutorialHand& hand) {
    // The bomb tutorial dims everything but the bomb button, which is drawn after it.
    TweenAnimation& overlay = BuildDimmingOverlay(inGameMenu, "BombTutorialOverlay");
    Engine::Button& activate =
        IconButton(inGameMenu, "ActivateBombButton", BOMB_BUTTON_POSITION, {190, 190}, "bomb");
    Label(activate.gameObject(), "Caption", {0, -120}, {240, 60}, "Bomb",
          {.fontSize = 44, .plate = true});

    PanelOptions options;
    options.backdrop = BATTLE_POPUP_BACKDROP;
    Panel panel = FullScreenPanel(canvas, "BombPopup", options);
    Engine::GameObject& card = Card(panel.area, "Card", {0, 60}, {900, 1180});
    Label(card, "Title", {0, 420}, {780, 150}, "Bomb strike", Title(104));
    Picture(card, "Bomb", {0, 190}, {280, 280}, "bomb");
    Label(card, "Text", {0, -10}, {800, 120}, "Wipes out every unit on the field,\nyours too",
          Text(46, {0.2f, 0.22f, 0.3f, 1.0f}));
    // The crystal ends at x = -25 and the amount's box starts at -10. Left alignment keeps the
    // first digit beside the crystal however long the price gets.
    Engine::GameObject& price = Node(card, "Price", {0, -140}, {400, 100});
    Picture(price, "Crystal", {-70, 0}, {90, 90}, Visual::RewardArt::ICON_CRYSTAL);
    auto& priceText = Label(
        price, "Amount", {90, 0}, {200, 100}, "0",
        {.fontSize = 72, .color = {0.2f, 0.22f, 0.3f, 1.0f}, .align = Engine::TextAlignH::Left});

    // Both controllers sit on the panel's root. FullScreenPanel deactivates the content and leaves
    // the root active, so they do not go inactive with the hidden popup.
    auto& popup = panel.root.AddComponent<Visual::BombPopupController>();
    popup.activateBombButton = &activate;
    // The buy, rewarded and tutorial buttons share the point {0, -360}. They would cover one
    // another if shown together, so the controller is given all three.
    popup.buyBombButton = &WideButton(card, "BuyBombButton", {0, -360}, "Buy");
    // Wide enough for the reason it gives when no ad is there.
    popup.bombRewardedButton =
        &WideButton(card, "BombRewardedButton", {0, -360}, "Watch ad", {720, 180});
    auto& adPaid = popup.bombRewardedButton->Owner().AddComponent<Visual::AdPaidButton>();
    adPaid.Placement = _3::Scripts::Services::Ads::PLACEMENT_REWARDED_BOMB;
    // ButtonLabel looks up the child that WideButton names "Label" and throws a SetupError if it
    // is missing, so that name has to stay the same in both.
    adPaid.Label = &ButtonLabel(*popup.bombRewardedButton);
    popup.bombTutorialButton = &WideButton(card, "BombTutorialButton", {0, -360}, "Free!");
    popup.closeButton = &CloseButton(card);
    popup.bombPopUp = &panel.dispatcher;
    popup.bombPriceText = &priceText;
    popup.bombPriceRow = &price;
    popup.bombService = &bombService;
    popup.levelDispatcher = &dispatcher;

    auto& tutorial = panel.root.AddComponent<Core::TutorialBomb>();
    tutorial.blackScreen = &overlay;
    tutorial.activateBombButton = &activate;
    tutorial.handCursor = &hand;
    // IconButton creates its object through Node, which adds the UiRect, so this lookup finds one.
    tutorial.handCursorPosition = activate.GetComponent<Engine::UiRect>();
    tutorial.bombService = &bombService;
    tutorial.levelDispatcher = &dispatcher;
    popup.bombTutorial = &tutorial;
    return {popup, tutorial};
}

}  // namespace Korvane::Scenes::Panels
