/*
 * Checks the upgrade window: what it shows, what it charges and how the tutorial suspends the
 * charge. The price is 100 x 2^L, where L is the type level, the sum of the levels of the type's
 * unlocked units, while the upgrade itself goes to the selected unit. The tests change the wallet,
 * the configurations or the selection and expect the window to refresh itself. Upgrades run either
 * through the button's listeners or by calling the window directly, which bypasses the button's
 * state.
 */
#include "game/Visual/Shop/UnitUpgradeWindow.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Visual/Shop/UnitLevelProgressView.h"
#include "tests/game/Visual/Shop/ShopFixture.h"

namespace Korvane::Visual {
namespace {

using Core::Currencies;
using Core::UnitType;

class UnitUpgradeWindowTest : public ::testing::Test {
protected:
    // Builds a complete window under the fixture's canvas. Each call makes its own pip template
    // and objects, so one test can hold windows for two types over the same wallet and provider.
    UnitUpgradeWindow& Window(UnitType type) {
        Engine::Scene& scene = f.Scene();
        Engine::GameObject& pip = scene.CreateTemplate("Pip");
        pip.AddComponent<Engine::UiRect>();
        auto& pipImage = pip.AddComponent<Engine::Image>("");

        Engine::GameObject& object = f.canvasObject->CreateChild("Window");
        // Inactive while it is wired, so the window first runs with its wallet, provider,
        // dispatcher and labels in place.
        object.SetActive(false);
        auto& window = object.AddComponent<UnitUpgradeWindow>();
        window.PlayerWallet = f.wallet;
        window.DataProvider = f.provider;
        window.LevelDispatcher = &f.Dispatcher();
        window.Type = type;
        window.LevelBox = &object.CreateChild("Level").AddComponent<Engine::TextLabel>("Lv {0}");
        window.UpgradeCost = &object.CreateChild("Cost").AddComponent<Engine::TextLabel>("{0}$");
        window.Icon = &object.CreateChild("Icon").AddComponent<Engine::Image>();
        Engine::GameObject& button = object.CreateChild("Upgrade");
        window.UpgradeButton = &button.AddComponent<Engine::Button>();
        // A persistent listener, as the scene would have: it has to survive the tutorial, which
        // clears the runtime listeners. It captures the component by reference, so it must not be
        // called once the window is gone.
        window.UpgradeButton->OnClick.AddPersistentListener([&window] { window.Upgrade(false); });
        window.RewardedButton = &object.CreateChild("Rewarded");
        window.UpgradeSound = f.clip;
        auto& progress = object.CreateChild("Progress").AddComponent<UnitLevelProgressView>();
        progress.ImageTemplate = &pipImage;
        progress.MaxBox = &progress.Owner().CreateChild("Max").AddComponent<Engine::TextLabel>();
        progress.LeftEmbleme =
            &progress.Owner().CreateChild("Left").AddComponent<Engine::TextLabel>("{0}");
        progress.RightEmbleme =
            &progress.Owner().CreateChild("Right").AddComponent<Engine::TextLabel>("{0}");
        window.LevelProgressView = &progress;
        object.SetActive(true);
        return window;
    }

    Testing::ShopFixture f;
};

TEST_F(UnitUpgradeWindowTest, PriceFollowsTheTypeLevelNotTheSelectedUnitsOwnLevel) {
    UnitUpgradeWindow& melee = Window(UnitType::Melee);
    EXPECT_EQ(melee.LevelBox->Text(), "Lv 1");
    // 100 x 2^1, with unit 10 alone at level 1.
    EXPECT_EQ(melee.UpgradeCost->Text(), "200$");
    EXPECT_EQ(melee.Icon->Sprite(), "u10_1");

    f.Config(12).Unlock();  // a second Melee unit at level 1, now selected
    // 1 + 1 = 2, hence 100 x 2^2 = 400. By unit 12's own level the price would still be 200.
    EXPECT_EQ(melee.LevelBox->Text(), "Lv 2");
    EXPECT_EQ(melee.UpgradeCost->Text(), "400$");
    EXPECT_EQ(melee.Icon->Sprite(), "u12_1");
    EXPECT_FLOAT_EQ(melee.Price(), 400.0f);
}

TEST_F(UnitUpgradeWindowTest, PaysExactlyThePriceAndRefusesWithoutEnoughMoney) {
    UnitUpgradeWindow& melee = Window(UnitType::Melee);
    // One short of the price of 200.
    f.wallet->Add(Currencies::Soft, 199.0f);
    EXPECT_FALSE(melee.UpgradeButton->Interactable());
    // Upgrade has to check the balance itself, as this call does not pass through the disabled
    // button.
    melee.Upgrade(false);  // activated anyway: refused, nothing changes
    EXPECT_EQ(f.Config(10).Data().Level, 1);
    EXPECT_FLOAT_EQ(f.wallet->Balance(Currencies::Soft), 199.0f);
    EXPECT_EQ(f.SoundsPlayed(), 0u);

    f.wallet->Add(Currencies::Soft, 1.0f);  // exactly the price
    EXPECT_TRUE(melee.UpgradeButton->Interactable());
    // Goes through OnClick, so the wiring made in Window is tested as well.
    melee.UpgradeButton->Press();
    EXPECT_EQ(f.Config(10).Data().Level, 2);
    EXPECT_FLOAT_EQ(f.wallet->Balance(Currencies::Soft), 0.0f);
    EXPECT_EQ(f.SoundsPlayed(), 1u);
    EXPECT_EQ(melee.UpgradeCost->Text(), "400$");
    // The next level costs 400 and the wallet is empty, so the button must go off again after
    // paying.
    EXPECT_FALSE(melee.UpgradeButton->Interactable());
    // No advertisement provider: the free upgrade is never offered.
    EXPECT_FALSE(melee.RewardedButton->ActiveSelf());
}

TEST_F(UnitUpgradeWindowTest, LevelNineHidesThePipsAndThereIsNoLevelLimit) {
    UnitUpgradeWindow& melee = Window(UnitType::Melee);
    UnitLevelProgressView& progress = *melee.LevelProgressView;
    // Seven steps, from level 1 to 8, the last level that still shows pips.
    for (int level = 1; level < 8; ++level)
        f.Config(10).IncrementLevel();
    EXPECT_TRUE(progress.Pips()[0]->Owner().ActiveSelf());
    EXPECT_FALSE(progress.MaxBox->Owner().ActiveSelf());
    f.wallet->Add(Currencies::Soft, 100.0f * 256.0f);  // 100 x 2^8: from level 8 to 9
    melee.Upgrade(false);
    EXPECT_EQ(f.Config(10).Data().Level, 9);
    // Reaching 9 unlocked unit 11 and selected it: the window now works on it.
    EXPECT_EQ(melee.SelectedConfig().Id(), 11);
    EXPECT_EQ(melee.Icon->Sprite(), "u11_1");
    // Unit 11 starts at level 1, so the window shows its progress and not the maximum reached by
    // unit 10.
    EXPECT_FALSE(progress.MaxBox->Owner().ActiveSelf());
    // Selecting unit 10 again brings its level 9 into the window; the checks below are about that
    // unit.
    f.provider->SelectUnit(f.Config(10));
    for (const auto& pip : progress.Pips())
        EXPECT_FALSE(pip->Owner().ActiveSelf());
    EXPECT_TRUE(progress.MaxBox->Owner().ActiveSelf());
    // Both sides show 4, the last of the four skins, as there is no next one to announce.
    EXPECT_EQ(progress.LeftEmbleme->Text(), "4");
    EXPECT_EQ(progress.RightEmbleme->Text(), "4");
    // The type level is 9 + 1 = 10, since the newly opened unit 11 counts too: 102400, shortened
    // to thousands.
    EXPECT_EQ(melee.UpgradeCost->Text(), "102.4K$");    // 100 x 2^10
    f.wallet->Add(Currencies::Soft, 100.0f * 1024.0f);  // type level 10 now
    melee.Upgrade(false);
    EXPECT_EQ(f.Config(10).Data().Level, 10);
}

// The scene-wired Upgrade(false) runs at the prepared price 0 beside the tutorial's two levels;
// no refresh before the tap brings the real price back.
TEST_F(UnitUpgradeWindowTest, TutorialTapGivesItsLevelsForFreeWhateverRefreshedBeforeIt) {
    UnitUpgradeWindow& barricade = Window(UnitType::Barricade);
    UnitUpgradeWindow& melee = Window(UnitType::Melee);
    Testing::QuietConsole quiet;
    Engine::LogCapture log;
    // Far above any price met here, so a disabled button cannot be blamed on the balance, and a
    // tap that charges by mistake would show.
    f.wallet->Add(Currencies::Soft, 10000.0f);

    barricade.PrepareForTutorialInactive();
    // The window that is not the tutorial's target is switched off although its upgrade, at 200,
    // is affordable.
    EXPECT_FALSE(barricade.UpgradeButton->Interactable());
    // Comes before the preparation and before the tutorial's own listener is added; after the tap
    // only the scene's listener may remain.
    melee.BackupListeners();
    melee.PrepareForTutorial();
    EXPECT_EQ(melee.UpgradeCost->Text(), "0$");
    EXPECT_TRUE(melee.TutorialButton()->Interactable());
    int finished = 0;
    melee.OnUpgradedInTutorial.Add([&] { ++finished; });
    // A runtime listener beside the persistent one, so a single press runs both Upgrade(false) and
    // TutorialUpgrade.
    melee.TutorialButton()->OnClick.AddListener([&melee] { melee.TutorialUpgrade(); });

    // A wallet change, a catalogue update and a return to the menu refresh the window.
    f.wallet->Add(Currencies::Hard, 5.0f);
    // Selects the unit that is already selected: the point is the update it sends out, not a
    // change.
    f.provider->SelectUnit(f.Config(10));
    melee.Owner().SetActive(false);
    melee.Owner().SetActive(true);
    EXPECT_EQ(melee.UpgradeCost->Text(), "0$");
    EXPECT_FLOAT_EQ(melee.Price(), 0.0f);
    EXPECT_TRUE(melee.TutorialButton()->Interactable());

    melee.TutorialButton()->Press();
    // 1 + 1 from the wired Upgrade(false) + 2 from the tutorial = 4.
    EXPECT_EQ(f.Config(10).Data().Level, 4);
    EXPECT_FLOAT_EQ(f.wallet->Balance(Currencies::Soft), 10000.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("tutorial upgrade"));
    EXPECT_EQ(melee.TutorialButton()->OnClick.RuntimeListenerCount(), 0u);
    EXPECT_EQ(melee.TutorialButton()->OnClick.PersistentListenerCount(), 1u);
    // The preparations are over: the next tap is a normal paid upgrade.
    EXPECT_EQ(melee.UpgradeCost->Text(), "1.6K$");
    melee.TutorialButton()->Press();
    EXPECT_EQ(f.Config(10).Data().Level, 5);
    // 10000 - 1600: only this second press was charged.
    EXPECT_FLOAT_EQ(f.wallet->Balance(Currencies::Soft), 8400.0f);
    // Still 1, because the tutorial listener went with the first press.
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace Korvane::Visual
