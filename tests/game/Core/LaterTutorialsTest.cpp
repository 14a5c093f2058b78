#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Core/Tutorial/TutorialBomb.h"
#include "game/Core/Tutorial/TutorialUpgrade.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/BombPopupController.h"
#include "game/Visual/EnemyPopupController.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "game/Visual/Popups/NewWorldPopupController.h"
#include "game/Visual/Popups/UnitPopupController.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/Shop/ShopScreen.h"
#include "game/Visual/Shop/UnitUpgradeWindow.h"
#include "game/Visual/TutorialHand.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

bool Pointing(Engine::Scene& scene) {
    return scene.FindObjectOfType<Visual::TutorialHand>(true)->gameObject().ActiveSelf();
}

// A level started with `completed` levels behind the player, then 12 s of wall-clock time.
struct BombLevel {
    explicit BombLevel(int completed, std::map<std::string, int> stored = {})
        : f(false, With(completed, stored)) {
        tutorial = f.scene.FindObjectOfType<Core::TutorialBomb>();
        popup = f.scene.FindObjectOfType<Visual::BombPopupController>();
        tutorial->OnTutorialStarted.Add([this] { ++started; });
        f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
        f.rt.StepSeconds(Core::TutorialBomb::START_DELAY + 0.1f);
    }
    static std::map<std::string, int> With(int completed, std::map<std::string, int> stored) {
        stored[Core::LevelDispatcher::TOTAL_COMPLETED_KEY] = completed;
        return stored;
    }
    Testing::BattleSceneFixture f;
    Core::TutorialBomb* tutorial = nullptr;
    Visual::BombPopupController* popup = nullptr;
    int started = 0;
};

}  // namespace

TEST(BombTutorial, StartsTwelveSecondsIntoLevelSevenOnly) {
    for (int completed : {0, 5, 7, 8}) {
        BombLevel level(completed);
        EXPECT_EQ(level.started, 0) << completed + 1;
        EXPECT_FALSE(Pointing(level.f.scene)) << completed + 1;
    }
}

TEST(BombTutorial, PointsAtTheBombFreezesAndHandsOutOneFreeBomb) {
    BombLevel level(6);
    Testing::BattleSceneFixture& f = level.f;
    ASSERT_EQ(level.started, 1);
    EXPECT_TRUE(Pointing(f.scene));
    EXPECT_TRUE(f.factory.IsFrozen());
    EXPECT_TRUE(level.popup->activateBombButton->gameObject().ActiveSelf());
    f.rt.Step(30);
    int bombs = 0;
    f.scene.FindObjectOfType<Core::BombService>()->OnBombSpawned.Add([&] { ++bombs; });
    auto* wallet = f.scene.FindObjectOfType<Core::PlayerWallet>();
    float crystals = wallet->Balance(Core::Currencies::Hard);

    f.Tap(f.ScreenOf(*level.popup->activateBombButton));
    f.rt.Step(30);
    ASSERT_TRUE(level.popup->IsOpen());
    EXPECT_TRUE(level.popup->bombTutorialButton->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(level.popup->buyBombButton->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(level.popup->bombRewardedButton->gameObject().ActiveInHierarchy());
    f.Tap(f.ScreenOf(*level.popup->bombTutorialButton));
    EXPECT_EQ(bombs, 1);
    EXPECT_FALSE(level.popup->IsOpen());
    EXPECT_FALSE(f.factory.IsFrozen());
    EXPECT_EQ(wallet->Balance(Core::Currencies::Hard), crystals);  // free
    EXPECT_TRUE(level.tutorial->IsPassed());
    EXPECT_FALSE(level.tutorial->blackScreen->GetComponent<Engine::OpacityGroup>()->Interactable());
    EXPECT_FALSE(level.popup->activateBombButton->Interactable());  // one bomb per level
}

// The tutorial's own dimming leaves the bomb button lit; under the popup's backdrop that button
// would shine through brighter than the field around it.
TEST(BombTutorial, ItsPopupTakesOverTheDimmingAndClosingItWithoutTheBombPointsAgain) {
    BombLevel level(6);
    Testing::BattleSceneFixture& f = level.f;
    ASSERT_EQ(level.started, 1);
    auto* overlay = level.tutorial->blackScreen->GetComponent<Engine::Image>();
    Engine::GameObject* price = level.popup->bombPriceRow.Get();
    ASSERT_NE(price, nullptr);
    f.rt.Step(30);
    ASSERT_TRUE(overlay->IsVisible());
    for (int attempt = 0; attempt < 2; ++attempt) {
        f.Tap(f.ScreenOf(*level.popup->activateBombButton));
        f.rt.Step(30);
        ASSERT_TRUE(level.popup->IsOpen()) << attempt;
        EXPECT_FALSE(overlay->IsVisible()) << attempt;
        EXPECT_FALSE(Pointing(f.scene)) << attempt;
        EXPECT_FALSE(price->ActiveSelf()) << "a price beside the free bomb";
        if (attempt == 1) break;
        f.Tap(f.ScreenOf(*level.popup->closeButton));
        f.rt.Step(30);
        EXPECT_FALSE(level.popup->IsOpen());
        EXPECT_TRUE(overlay->IsVisible());
        EXPECT_TRUE(Pointing(f.scene));
        EXPECT_FALSE(level.tutorial->IsPassed());
    }
    f.Tap(f.ScreenOf(*level.popup->bombTutorialButton));
    f.rt.Step(30);
    EXPECT_TRUE(level.tutorial->IsPassed());
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_FALSE(Pointing(f.scene));
    // Outside the tutorial the popup shows what the bomb costs.
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    level.popup->ShowBombPopUp(false);
    EXPECT_TRUE(price->ActiveSelf());
}

TEST(BombTutorial, ReplayingLevelSevenRunsItAgainThoughItIsStored) {
    BombLevel level(6, {{Core::TutorialBomb::TUTORIAL_BOMB_FINISHED, 1}});
    EXPECT_EQ(level.started, 1);
    EXPECT_TRUE(level.f.factory.IsFrozen());
}

TEST(UpgradeTutorial, NeverWithoutALostLevel) {
    Testing::BattleSceneFixture f;  // TotalLevelsLost set, but "losings_count" never was
    f.rt.StepSeconds(3.0f);
    EXPECT_FALSE(Pointing(f.scene));
    EXPECT_FALSE(f.scene.FindObjectOfType<Core::TutorialUpgrade>()->IsPending());
}

// After a defeat the menu points at the Melee upgrade 2 s after every start until it is done;
// the tap upgrades for free (twice, and once more through the scene-wired upgrade at price 0),
// and no start after that shows it again.
TEST(UpgradeTutorial, RunsAtEveryStartUntilTheFreeUpgradeIsTakenThenNeverAgain) {
    Testing::TempDir profile;
    std::map<std::string, int> lost{{Core::TutorialUpgrade::LOSINGS_COUNT, 1}};
    {
        Testing::BattleSceneFixture f(false, lost, profile.Path());
        f.rt.StepSeconds(1.0f);
        EXPECT_TRUE(Pointing(f.scene));  // 2 s of wall clock since the start, glide included
    }
    {
        Testing::BattleSceneFixture f(false, lost, profile.Path());
        auto* tutorial = f.scene.FindObjectOfType<Core::TutorialUpgrade>();
        ASSERT_TRUE(Pointing(f.scene));  // quit without tapping: shown again
        f.rt.Step(30);
        Core::UnitConfig& melee = tutorial->meleeUpgradePanel->SelectedConfig();
        int level = melee.Data().Level;
        auto* wallet = f.scene.FindObjectOfType<Core::PlayerWallet>();
        float money = wallet->Balance(Core::Currencies::Soft);
        f.Tap(f.ScreenOf(*tutorial->meleeUpgradePanel->TutorialButton()));
        EXPECT_EQ(melee.Data().Level, level + 3);
        EXPECT_EQ(wallet->Balance(Core::Currencies::Soft), money);
        EXPECT_FALSE(tutorial->IsPending());
        f.rt.StepSeconds(1.0f);
        EXPECT_FALSE(Pointing(f.scene));
    }
    Testing::BattleSceneFixture f(false, lost, profile.Path());
    EXPECT_EQ(
        Engine::KeyValueStore::Current().GetInt(Core::TutorialUpgrade::TUTORIAL_UPGRADE_FINISHED),
        1);
    f.rt.StepSeconds(2.0f);
    EXPECT_FALSE(Pointing(f.scene));
}

namespace {

// Where `object` comes in the canvas's drawing: depth first, children after their parent.
std::vector<std::size_t> DrawPath(const Engine::GameObject& object) {
    std::vector<std::size_t> path;
    for (const Engine::GameObject* o = &object; o->Parent(); o = o->Parent())
        path.insert(path.begin(), o->SiblingIndex());
    return path;
}

}  // namespace

// The hand points over its tutorials' dimming, and a screen or popup that opens over what it
// points at covers the hand too: the daily gift greeting a start that also brings the upgrade
// tutorial, a bomb tutorial starting after its level ended, the unit and world announcements.
TEST(TutorialHand, LiesOverTheTutorialsDimmingAndUnderEveryScreenThatCoversIt) {
    // A fresh profile keeps the guided level's dimming; a later start brings the upgrade
    // tutorial.
    for (bool fresh : {true, false}) {
        Testing::BattleSceneFixture f(fresh, {{Core::TutorialUpgrade::LOSINGS_COUNT, 1}});
        f.rt.StepSeconds(1.0f);
        EXPECT_EQ(Pointing(f.scene), !fresh);  // the upgrade tutorial, after a defeat
        auto hand = DrawPath(f.scene.FindObjectOfType<Visual::TutorialHand>(true)->gameObject());
        std::vector<TweenAnimation*> dimming{
            f.scene.FindObjectOfType<Core::TutorialBomb>(true)->blackScreen.Get(),
            f.scene.FindObjectOfType<Core::TutorialUpgrade>(true)->blackScreen.Get()};
        if (fresh)
            dimming.push_back(
                f.scene.FindObjectOfType<Core::Tutorial>(true)->LevelBlackScreen.Get());
        for (TweenAnimation* overlay : dimming) {
            ASSERT_NE(overlay, nullptr);
            EXPECT_LT(DrawPath(overlay->gameObject()), hand) << overlay->gameObject().Name();
        }
        std::vector<const Engine::Component*> covers{
            f.scene.FindObjectOfType<Visual::ExtraCrystalsPopup>(true),
            f.scene.FindObjectOfType<Visual::UnitPopupController>(true),
            f.scene.FindObjectOfType<NewWorldPopupController>(true),
            f.scene.FindObjectOfType<Visual::BombPopupController>(true),
            f.scene.FindObjectOfType<Visual::EnemyPopupController>(true),
            f.scene.FindObjectOfType<Visual::ShopScreen>(true)};
        for (auto* window : f.scene.FindObjectsOfType<Visual::ResultWindow>(true))
            covers.push_back(window);
        for (const Engine::Component* cover : covers) {
            ASSERT_NE(cover, nullptr);
            EXPECT_GT(DrawPath(cover->gameObject()), hand) << cover->gameObject().Name();
        }
    }
}
