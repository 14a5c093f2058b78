// The later tutorials never freeze the game nor charge for what they give: whatever the player
// does around them, the upgrade tutorial's tap stays free and the bomb tutorial points only at a
// bomb that can fall.

#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Tutorial/TutorialBomb.h"
#include "game/Core/Tutorial/TutorialUpgrade.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/BombPopupController.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/Shop/ShopScreen.h"
#include "game/Visual/Shop/ShopUnitView.h"
#include "game/Visual/Shop/ShopUnitsLayout.h"
#include "game/Visual/Shop/UnitUpgradeWindow.h"
#include "game/Visual/TutorialHand.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

bool HandShows(Engine::Scene& scene) {
    return scene.FindObjectOfType<Visual::TutorialHand>(true)->gameObject().ActiveSelf();
}

// The menu after a defeat, the upgrade tutorial due 2 s after the scene start.
struct UpgradeTutorialMenu {
    explicit UpgradeTutorialMenu(int settleFrames)
        : f(false, {{Core::TutorialUpgrade::LOSINGS_COUNT, 1}}, {}, settleFrames) {
        tutorial = f.scene.FindObjectOfType<Core::TutorialUpgrade>();
        melee = tutorial->meleeUpgradePanel.Get();
        wallet = f.scene.FindObjectOfType<Core::PlayerWallet>();
        menus = f.scene.FindObjectOfType<Visual::BattleMenus>();
        f.dispatcher.OnLevelStarted.Add([this](Core::LevelLocation&) { ++starts; });
    }
    void Tap(Engine::Component& control) {
        f.Tap(f.ScreenOf(control));
        f.rt.StepSeconds(0.5f);  // panels finish showing or hiding
    }
    // Wins the running level and claims its reward: the main menu comes back.
    void BackToMenu() {
        f.dispatcher.IsLevelFinished = true;
        f.dispatcher.FinishLevel(true);
        f.rt.StepSeconds(2.0f);
        for (auto* window : f.scene.FindObjectsOfType<Visual::ResultWindow>())
            if (window->IsOpen()) Tap(*window->ClaimButton);
        f.rt.StepSeconds(3.0f);
        ASSERT_TRUE(menus->IsMainMenuShown());
    }

    Testing::BattleSceneFixture f;
    Core::TutorialUpgrade* tutorial = nullptr;
    Visual::UnitUpgradeWindow* melee = nullptr;
    Core::PlayerWallet* wallet = nullptr;
    Visual::BattleMenus* menus = nullptr;
    int starts = 0;
};

}  // namespace

// Whatever refreshes the upgrade windows between the tutorial's start and the tap, the tap gives
// the Melee unit its tutorial levels (the scene-wired upgrade at the prepared price 0 and the
// tutorial's two) and takes no money; and the hand never stays over a battle.
TEST(TutorialTraps, TheUpgradeTutorialsTapStaysFreeWhateverComesBeforeIt) {
    struct Case {
        const char* name;
        int settleFrames;  // stepped after the scene start (the tutorial is due at 2 s)
        std::function<void(UpgradeTutorialMenu&)> before;
    };
    const Case cases[] = {
        {"nothing", 150, [](UpgradeTutorialMenu&) {}},
        {"crystals arrive (the daily gift)", 150,
         [](UpgradeTutorialMenu& m) { m.wallet->Add(Core::Currencies::Hard, 5.0f); }},
        {"money for the real price arrives", 150,
         [](UpgradeTutorialMenu& m) { m.wallet->Add(Core::Currencies::Soft, 1000.0f); }},
        {"a shop card tapped", 150,
         [](UpgradeTutorialMenu& m) {
             auto& shop = *m.f.scene.FindObjectOfType<Visual::ShopScreen>();
             m.Tap(*shop.OpenButton);
             ASSERT_TRUE(shop.IsOpen());
             for (auto* layout : m.f.scene.FindObjectsOfType<Visual::ShopUnitsLayout>())
                 for (const auto& card : layout->UnitViews())
                     if (card->Config() == &m.melee->SelectedConfig()) m.Tap(*card->Button);
             m.Tap(*shop.BackButton);
         }},
        {"a level played while it points", 150,
         [](UpgradeTutorialMenu& m) {
             ASSERT_TRUE(HandShows(m.f.scene));
             m.Tap(*m.menus->StartButton);
             ASSERT_EQ(m.starts, 1);
             EXPECT_FALSE(HandShows(m.f.scene)) << "the hand over the battle";
             m.BackToMenu();
         }},
        {"Start tapped within 2 s of the scene start", 30,
         [](UpgradeTutorialMenu& m) {
             m.Tap(*m.menus->StartButton);
             ASSERT_EQ(m.starts, 1);
             m.f.rt.StepSeconds(3.0f);  // the tutorial's moment passes in the battle
             EXPECT_FALSE(HandShows(m.f.scene)) << "the hand over the battle";
             EXPECT_TRUE(m.tutorial->IsPending());
             m.BackToMenu();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeTutorialMenu m(c.settleFrames);
        m.f.rt.StepSeconds(1.0f);
        c.before(m);
        m.f.rt.StepSeconds(1.0f);
        ASSERT_TRUE(HandShows(m.f.scene));
        Core::UnitConfig& unit = m.melee->SelectedConfig();
        int level = unit.Data().Level;
        float money = m.wallet->Balance(Core::Currencies::Soft);
        EXPECT_EQ(m.melee->UpgradeCost->Text(), "0");
        EXPECT_TRUE(m.melee->TutorialButton()->Interactable());

        m.f.Tap(m.f.ScreenOf(*m.melee->TutorialButton()));
        EXPECT_EQ(unit.Data().Level, level + 3);
        EXPECT_EQ(m.wallet->Balance(Core::Currencies::Soft), money);
        EXPECT_FALSE(m.tutorial->IsPending());
        m.f.rt.StepSeconds(1.0f);
        EXPECT_FALSE(HandShows(m.f.scene));
        EXPECT_FALSE(m.tutorial->blackScreen->GetComponent<Engine::OpacityGroup>()->Interactable());
        EXPECT_NE(m.melee->UpgradeCost->Text(), "0");  // the real price again
    }
}

// Level 7 replayed past the bomb tutorial: when no bomb can fall at its moment, the tutorial
// stays away (no freeze, no hand) and the next start of the level brings it.
TEST(TutorialTraps, TheBombTutorialWaitsForALevelSevenWhoseBombCanStillFall) {
    struct Case {
        const char* name;
        std::function<void(Testing::BattleSceneFixture&, Visual::BombPopupController&)> before;
    };
    const Case cases[] = {
        {"a bomb bought before the moment",
         [](Testing::BattleSceneFixture& f, Visual::BombPopupController& popup) {
             auto* service = popup.bombService.Get();
             f.scene.FindObjectOfType<Core::PlayerWallet>()->Add(Core::Currencies::Hard,
                                                                 service->BombCost());
             f.Tap(f.ScreenOf(*popup.activateBombButton));
             f.rt.Step(30);
             f.Tap(f.ScreenOf(*popup.buyBombButton));
             ASSERT_FALSE(popup.activateBombButton->Interactable());  // it fell
         }},
        {"the level lost before the moment",
         [](Testing::BattleSceneFixture& f, Visual::BombPopupController&) {
             f.dispatcher.IsLevelFinished = true;
             f.dispatcher.FinishLevel(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::BattleSceneFixture f(false, {{Core::LevelDispatcher::TOTAL_COMPLETED_KEY, 6},
                                              {Core::TutorialBomb::TUTORIAL_BOMB_FINISHED, 1}});
        auto* tutorial = f.scene.FindObjectOfType<Core::TutorialBomb>();
        auto* popup = f.scene.FindObjectOfType<Visual::BombPopupController>();
        int started = 0;
        tutorial->OnTutorialStarted.Add([&] { ++started; });
        f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
        f.rt.StepSeconds(2.0f);
        c.before(f, *popup);
        f.rt.StepSeconds(Core::TutorialBomb::START_DELAY);
        EXPECT_EQ(started, 0);
        EXPECT_FALSE(HandShows(f.scene));
        f.rt.StepSeconds(60.0f);
        EXPECT_FALSE(f.factory.IsFrozen());

        f.dispatcher.StartLevel();  // level 7 again
        f.rt.StepSeconds(Core::TutorialBomb::START_DELAY + 0.1f);
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(HandShows(f.scene));
        EXPECT_TRUE(f.factory.IsFrozen());
        EXPECT_TRUE(popup->activateBombButton->Interactable());
    }
}
