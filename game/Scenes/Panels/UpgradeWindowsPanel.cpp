/*
 * Builds three upgrade cards in a row, one per unit type, and returns them in the order of a small
 * table. UpgradeWindow creates a card's pictures, labels and buttons and connects the clicks to
 * the window component. BuildUpgradeWindows then gives each window the shared wallet, unit data
 * and level dispatcher. These are kept by reference, not owned, so the caller must keep them alive
 * as long as the windows use them.
 */
#include "game/Scenes/Panels/UpgradeWindowsPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Units/UnitType.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Scenes/Panels/SkinProgressWidget.h"
#include "game/Visual/InteractableTint.h"
#include "game/Visual/Looks/RewardArt.h"
#include "game/Visual/Looks/ShopArt.h"
#include "game/Visual/Shop/UnitLevelProgressView.h"
#include "game/Visual/Shop/UnitUpgradeWindow.h"

namespace Korvane::Scenes::Panels {
namespace {

// At a step of 350 the 330 wide cards leave gaps of 20, and all three span 2 x 350 + 330 = 1030,
// just inside the 1040 wide row.
constexpr glm::vec2 UPGRADE_WINDOW_SIZE{330.0f, 420.0f};

Visual::UnitUpgradeWindow& UpgradeWindow(Engine::GameObject& row, Core::UnitType type,
                                         const char* title, float x) {
    Engine::GameObject& card = Card(row, std::string(title) + "Upgrade", {x, 0},
                                    UPGRADE_WINDOW_SIZE, Visual::ShopArt::CARD);
    // The card itself takes taps, so one that lands between its controls does not reach whatever
    // lies behind.
    card.GetComponent<Engine::Image>()->SetRaycastTarget(true);
    auto& window = card.AddComponent<Visual::UnitUpgradeWindow>();
    window.Type = type;
    window.UpgradeSound = Audio::SoundLibrary::Upgrade();

    Label(card, "Title", {0, 178}, {300, 56}, title, Text(42));
    window.Icon = &Picture(card, "Icon", {0, 95}, {110, 110}, "");
    window.LevelBox =
        &Label(card, "Level", {0, 14}, {300, 50}, "Level {0}", Text(44, {1.0f, 0.92f, 0.6f, 1.0f}));
    window.LevelProgressView = &SkinProgress(card, {0, -40}, 280);

    Engine::GameObject& upgrade = Node(card, "UpgradeButton", {0, -138}, {300, 134});
    auto& upgradePicture = upgrade.AddComponent<Engine::Image>("button_wide");
    window.UpgradeButton = &ButtonWithSound(upgrade);
    // The tint needs both the button and the picture, so it is added after them.
    auto& tint = upgrade.AddComponent<Visual::InteractableTint>();
    tint.Button = window.UpgradeButton;
    tint.Picture = &upgradePicture;
    Picture(upgrade, "Coin", {-100, 0}, {64, 64}, Visual::RewardArt::ICON_COIN);
    window.UpgradeCost = &Label(upgrade, "Cost", {30, 0}, {200, 80}, "{0}", Title(50));
    // The click handlers outlive this function, so they copy this reference and test it before
    // use. If the window is gone, the click does nothing.
    Engine::Ref<Visual::UnitUpgradeWindow> ref = &window;
    window.UpgradeButton->OnClick.AddPersistentListener([ref] {
        if (ref) ref->Upgrade(false);
    });

    // The free upgrade for an advertisement: shown only while an advertisement can be watched.
    Engine::Button& rewarded =
        IconButton(card, "RewardedButton", {125, 170}, {72, 72}, Visual::ShopArt::ICON_BONUS);
    rewarded.OnClick.AddPersistentListener([ref] {
        if (ref) ref->ShowRewarded();
    });
    // Holds the whole object, not the button component, so switching it on or off takes the
    // picture and the touch area together.
    window.RewardedButton = &rewarded.Owner();
    rewarded.Owner().SetActive(false);
    return window;
}

}  // namespace

std::array<Visual::UnitUpgradeWindow*, 3> BuildUpgradeWindows(Engine::GameObject& row,
                                                              Core::PlayerWallet& wallet,
                                                              Core::UnitsDataProvider& units,
                                                              Core::LevelDispatcher& dispatcher) {
    // The row order sets both the order of the returned array and, through `x`, the order on
    // screen. Another entry also needs a larger array, a new loop bound and room in the row.
    const struct {
        Core::UnitType type;
        const char* title;
        float x;
    } windows[] = {{Core::UnitType::Barricade, "Barricade", -350},
                   {Core::UnitType::Melee, "Melee", 0},
                   {Core::UnitType::Ranged, "Ranged", 350}};
    std::array<Visual::UnitUpgradeWindow*, 3> built{};
    for (std::size_t i = 0; i < 3; ++i) {
        Visual::UnitUpgradeWindow& window =
            UpgradeWindow(row, windows[i].type, windows[i].title, windows[i].x);
        // Set only after the card is complete, so nothing that runs while the component is being
        // added can count on these three references.
        window.PlayerWallet = &wallet;
        window.DataProvider = &units;
        window.LevelDispatcher = &dispatcher;
        built[i] = &window;
    }
    return built;
}

}  // namespace Korvane::Scenes::Panels
