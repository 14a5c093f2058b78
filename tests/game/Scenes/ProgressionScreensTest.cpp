// The menu's upgrade windows, the shop and the unit popups as the battle scene builds them,
// driven by taps on their controls.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/Popups/UnitPopupController.h"
#include "game/Visual/Shop/ShopScreen.h"
#include "game/Visual/Shop/ShopUnitView.h"
#include "game/Visual/Shop/ShopUnitsLayout.h"
#include "game/Visual/Shop/ShopUnlockTaskView.h"
#include "game/Visual/Shop/UnitUpgradeWindow.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

// Members are built in declaration order, and that order matters: the log must stand before f to
// catch errors raised while the scene is built, and the two references must follow f because they
// are looked up in its scene.
struct ProgressionScreens : ::testing::Test {
    Testing::QuietConsole quiet;
    Engine::LogCapture log;  // from before the scene is built
    Testing::BattleSceneFixture f;
    Core::PlayerWallet& wallet = *f.scene.FindObjectOfType<Core::PlayerWallet>();
    Core::UnitsDataProvider& units = *f.scene.FindObjectOfType<Core::UnitsDataProvider>();

    void Tap(Engine::Component& control) {
        f.Tap(f.ScreenOf(control));
        f.rt.StepSeconds(0.5f);  // panels finish showing or hiding
    }
    // Throws when nothing matches, so a missing window ends the test with a message instead of a
    // null dereference. Card does the same.
    Visual::UnitUpgradeWindow& Window(Core::UnitType type) {
        for (auto* window : f.scene.FindObjectsOfType<Visual::UnitUpgradeWindow>(true))
            if (window->Type == type) return *window;
        throw std::logic_error("no window");
    }
    // Searches every layout's cards by config name and returns the first match. The tests look a
    // card up again at each use rather than keeping a reference.
    Visual::ShopUnitView& Card(const std::string& name) {
        for (auto* layout : f.scene.FindObjectsOfType<Visual::ShopUnitsLayout>())
            for (const auto& card : layout->UnitViews())
                if (card->Config()->Name() == name) return *card;
        throw std::logic_error("no card " + name);
    }
};

TEST_F(ProgressionScreens, AreBuiltWithoutASetUpErrorAndOpenOnTheMenu) {
    for (const std::string& error : log.Texts(Engine::LogKind::Error))
        ADD_FAILURE() << error;
    Visual::UnitUpgradeWindow& melee = Window(Core::UnitType::Melee);
    EXPECT_TRUE(melee.IsActiveAndEnabled());
    EXPECT_EQ(melee.LevelBox->Text(), "Level 1");
    EXPECT_FALSE(melee.UpgradeButton->Interactable());  // no money yet
}

TEST_F(ProgressionScreens, UpgradeShopUnlockAndBackThroughTaps) {
    wallet.Add(Core::Currencies::Soft, 100.0f);
    // This has to cover Berserker's unlock requirement, which is subtracted from the same 130
    // further down.
    wallet.Add(Core::Currencies::Hard, 130.0f);
    Visual::UnitUpgradeWindow& melee = Window(Core::UnitType::Melee);
    Core::UnitConfig& brawler = melee.SelectedConfig();
    // Read before the tap, so the expected balance uses the price shown at level 1 whatever
    // Price() returns after the upgrade.
    float price = melee.Price();
    Tap(*melee.UpgradeButton);
    EXPECT_EQ(brawler.Data().Level, 2);
    EXPECT_FLOAT_EQ(wallet.Balance(Core::Currencies::Soft), 100.0f - price);

    auto& shop = *f.scene.FindObjectOfType<Visual::ShopScreen>();
    Tap(*shop.OpenButton);
    ASSERT_TRUE(shop.IsOpen());
    Tap(*Card("Berserker").UnlockTaskView);
    EXPECT_TRUE(Card("Berserker").Config()->Data().IsOpened);
    // Unlocking also selects the unit; no second tap on the card is made.
    EXPECT_EQ(units.GetSelectedUnitOfType(Core::UnitType::Melee).Name(), "Berserker");
    EXPECT_FLOAT_EQ(wallet.Balance(Core::Currencies::Hard),
                    130.0f - Card("Berserker").Config()->UnlockRequirement().Value);

    // The unlock popup stands above the shop and takes the next tap.
    auto& popups = *f.scene.FindObjectOfType<Visual::UnitPopupController>();
    ASSERT_NE(popups.CurrentView(), nullptr);
    // This reference is good only while the popup lives. Once it is closed CurrentView() is null,
    // and nothing below may touch it.
    Visual::UnitPopupView& popup = *popups.CurrentView();
    Tap(*Card("Brawler").Button);  // under the popup: nothing happens
    EXPECT_EQ(units.GetSelectedUnitOfType(Core::UnitType::Melee).Name(), "Berserker");
    Tap(*popup.gameObject().GetComponentInChildren<Engine::Button>());
    f.rt.StepSeconds(0.5f);
    EXPECT_EQ(popups.CurrentView(), nullptr);  // closed and gone

    Tap(*Card("Brawler").Button);  // selecting by a tap on the card
    EXPECT_EQ(units.GetSelectedUnitOfType(Core::UnitType::Melee).Name(), "Brawler");
    Tap(*shop.BackButton);
    EXPECT_FALSE(shop.IsOpen());
    auto& menus = *f.scene.FindObjectOfType<Visual::BattleMenus>();
    EXPECT_TRUE(menus.IsMainMenuShown());
    // The log has been recording since before the scene was built, so this covers the build as
    // well as the whole walk through the screens.
    EXPECT_EQ(log.Count(Engine::LogKind::Error), 0);
}

TEST_F(ProgressionScreens, TheFieldIsNotDrawnWhileTheShopFullyCoversIt) {
    Engine::Camera& camera = *Engine::Camera::Main();
    const std::uint32_t everything = camera.CullingMask();
    // With a mask that was already zero, the check for zero below would pass without the shop
    // doing anything.
    ASSERT_NE(everything, 0u);
    auto& shop = *f.scene.FindObjectOfType<Visual::ShopScreen>();
    // Uses the scene fixture's tap directly: this fixture's own Tap would run on for half a second
    // and skip the fade-in that the next check looks at.
    f.Tap(f.ScreenOf(*shop.OpenButton));
    f.rt.Step(2);
    EXPECT_EQ(camera.CullingMask(), everything);  // still fading in: the field shows through
    f.rt.StepSeconds(0.5f);
    EXPECT_EQ(camera.CullingMask(), 0u);
    Tap(*shop.BackButton);
    EXPECT_FALSE(shop.IsOpen());
    // The full original mask must return, not merely some nonzero one, or layers would stay
    // missing after a visit to the shop.
    EXPECT_EQ(camera.CullingMask(), everything);
}

}  // namespace
