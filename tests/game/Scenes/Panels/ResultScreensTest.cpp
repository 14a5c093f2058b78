#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/Core/Level/LevelFactory.h"
#include "game/Core/Level/LevelLocationsConfig.h"
#include "game/Core/Rewards/RewardConfig.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Misc/AbbrevationUtility.h"
#include "game/Scenes/Panels/ResultPanels.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/DefeatScreenView.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/SpinWheelView.h"
#include "game/Visual/VictoryScreenView.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;
using Core::Currencies;

namespace {

class ResultScreens : public ::testing::Test {
protected:
    void SetUp() override {
        wallet = f.scene.FindObjectOfType<Core::PlayerWallet>();
        for (auto* window : f.scene.FindObjectsOfType<Visual::ResultWindow>(true)) {
            if (window->GetComponent<Visual::VictoryScreenView>()) victory = window;
            if (window->GetComponent<Visual::DefeatScreenView>()) defeat = window;
        }
        ASSERT_NE(victory, nullptr);
        ASSERT_NE(defeat, nullptr);
        f.dispatcher.OnLevelSpawned.Add(
            [this](Core::LevelLocation&) { spawnedLevels.push_back(Config().CurrentLevel()); });
        f.dispatcher.OnLevelFinishWindowClosed.Add([this] { ++windowsClosed; });
        Start();
    }
    void Start() {
        f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
        f.rt.Step(30);
    }
    /// Leaves tutorial mode the way a player does: a lost level, claimed and closed.
    void LoseOnce() {
        f.dispatcher.FinishLevel(false);
        f.rt.StepSeconds(1.5f);
        defeat->Claim();
        f.rt.StepSeconds(2.0f);
        Start();
    }
    const Core::LevelLocationsConfig& Config() const {
        return *f.scene.FindObjectOfType<Core::LevelFactory>()->Config;
    }
    const Core::RewardConfig& Rewards() const { return GameAssets::Shared().Rewards; }
    float Money() const { return wallet->Balance(Currencies::Soft); }
    float Crystals() const { return wallet->Balance(Currencies::Hard); }

    Testing::BattleSceneFixture f;
    Core::PlayerWallet* wallet = nullptr;
    Visual::ResultWindow* victory = nullptr;
    Visual::ResultWindow* defeat = nullptr;
    std::vector<int> spawnedLevels;
    int windowsClosed = 0;
};

}  // namespace

// No level lost yet: a victory shows no panel and pays nothing; the streak goes up and the next
// level's location is built at once, and the finish window closes.
TEST_F(ResultScreens, ATutorialVictoryPaysNothingAndGoesStraightOn) {
    Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 0);
    ASSERT_TRUE(f.dispatcher.IsTutorialLevel());
    f.dispatcher.FinishLevel(true);
    EXPECT_EQ(f.dispatcher.Level(), 2);
    EXPECT_EQ(f.dispatcher.TotalLevelsCompleted(), 1);
    EXPECT_EQ(spawnedLevels, std::vector<int>{2});
    EXPECT_EQ(windowsClosed, 1);
    f.rt.StepSeconds(3.0f);
    EXPECT_FALSE(victory->IsOpen());
    EXPECT_FALSE(defeat->IsOpen());
    EXPECT_EQ(Money(), 0.0f);
    EXPECT_EQ(Crystals(), 0.0f);
    EXPECT_EQ(f.dispatcher.Level(), 2);
}

// A defeat (in tutorial mode too) shows its panel after the delay with the lost level's rewards,
// sets the streak back to 1 and marks "losings_count"; the claim pays once and leaves the window.
TEST_F(ResultScreens, ADefeatPaysItsRewardsResetsTheStreakAndTheClaimPaysOnce) {
    f.dispatcher.IncrementLevel();
    f.dispatcher.IncrementLevel();
    f.dispatcher.FinishLevel(false);
    EXPECT_EQ(Engine::KeyValueStore::Current().GetInt("losings_count", 0), 1);
    f.rt.StepSeconds(0.5f);
    EXPECT_FALSE(defeat->IsOpen());  // still waiting
    EXPECT_EQ(f.dispatcher.Level(), 3);
    f.rt.StepSeconds(1.0f);
    ASSERT_TRUE(defeat->IsOpen());
    EXPECT_FALSE(victory->IsOpen());
    EXPECT_EQ(f.dispatcher.Level(), 1);
    const float money = Rewards().GetLoseReward(Currencies::Soft, 1);
    const float crystals = Rewards().GetLoseReward(Currencies::Hard, 1);
    EXPECT_EQ(defeat->RewardScreen->Money(), money);
    EXPECT_EQ(defeat->RewardScreen->Crystals(), crystals);

    // Two taps on the claim, as fast as a finger goes: one payment, one closed window.
    glm::vec3 at = defeat->ClaimButton->GetComponent<Engine::UiRect>()->WorldPosition();
    f.Tap({at.x, at.y});
    f.Tap({at.x, at.y});
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(Crystals(), crystals);
    EXPECT_EQ(windowsClosed, 1);
    EXPECT_EQ(spawnedLevels, std::vector<int>{1});  // the lost level is played again
    f.rt.StepSeconds(1.0f);
    EXPECT_FALSE(defeat->Owner().FindChild("Content")->ActiveSelf());  // faded away
}

// Out of tutorial mode a victory pays at the won level's number plus one (the counter already
// holds the victory when the panel shows) and raises the streak; the wheel offers no ad, and
// tapping it neither pays nor keeps the plain claim from closing the window.
TEST_F(ResultScreens, AVictoryPaysTheNextRewardLevelAndTheWheelNeverBlocksTheClaim) {
    LoseOnce();
    const float paidForDefeat = Money();
    ASSERT_FALSE(f.dispatcher.IsTutorialLevel());
    f.dispatcher.FinishLevel(true);
    EXPECT_EQ(windowsClosed, 1);  // nothing closes before the claim
    f.rt.StepSeconds(1.5f);
    ASSERT_TRUE(victory->IsOpen());
    EXPECT_EQ(f.dispatcher.Level(), 2);
    const float money = Rewards().GetWinReward(Currencies::Soft, 2);
    EXPECT_EQ(victory->RewardScreen->Money(), money);
    EXPECT_EQ(victory->RewardScreen->Crystals(), Rewards().GetWinReward(Currencies::Hard, 2));

    Visual::SpinWheelView& wheel = *victory->WheelView;
    EXPECT_FALSE(wheel.ClaimButton->IsInteractable());
    glm::vec3 wheelAt = wheel.ClaimButton->GetComponent<Engine::UiRect>()->WorldPosition();
    f.Tap({wheelAt.x, wheelAt.y});
    wheel.ClaimReward();
    f.rt.StepSeconds(1.0f);
    EXPECT_EQ(Money(), paidForDefeat);
    EXPECT_TRUE(victory->IsOpen());

    victory->Claim();
    EXPECT_EQ(Money(), paidForDefeat + money);
    EXPECT_EQ(windowsClosed, 2);
    EXPECT_EQ(spawnedLevels.back(), 2);
}

// The panel owns the screen while it is up: a finger that went down on a unit card before the
// defeat panel appeared and lifts over its Claim button claims nothing; the HUD under the panel
// fades away and takes no taps; the rewards count up; the next level brings the HUD back.
TEST_F(ResultScreens, APanelOwnsTheScreenWhileItIsUp) {
    Engine::GameObject& hud = *f.bar.Owner().Parent();
    ASSERT_EQ(hud.Name(), "InGameMenu");
    const glm::vec2 card = f.ScreenOf(*f.bar.Views[1]);
    Engine::Input::InjectTouchBegan(0, card);
    f.rt.Step();
    f.dispatcher.FinishLevel(false);
    while (!defeat->IsOpen())
        f.rt.Step();
    // Counting up: not there yet when the panel appears, exact once the count is over.
    const std::string money = defeat->RewardScreen->MoneyTextBox->Text();
    f.rt.StepSeconds(Scenes::Panels::REWARD_COUNT_SECONDS + 0.1f);
    const std::string paid = defeat->RewardScreen->MoneyTextBox->Text();
    EXPECT_NE(money, paid);
    EXPECT_EQ(paid, Misc::AbbrevationUtility::AbbreviateNumber(defeat->RewardScreen->Money()));

    const glm::vec2 claim = f.ScreenOf(*defeat->ClaimButton);
    Engine::Input::InjectTouchMoved(0, claim);
    f.rt.Step();
    Engine::Input::InjectTouchEnded(0, claim);
    f.rt.Step(2);
    EXPECT_TRUE(defeat->IsOpen()) << "a press that began on the battle's card claimed";
    EXPECT_EQ(Money(), 0.0f);

    auto* group = hud.GetComponent<Engine::OpacityGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Opacity(), 0.0f);
    Engine::UiGraphic* under = Engine::UiSystem::Current().Raycast(card);
    ASSERT_NE(under, nullptr);
    for (Engine::GameObject* o = &under->Owner(); o; o = o->Parent())
        EXPECT_NE(o, &hud) << "the HUD under the panel still takes taps";

    f.Tap(claim);  // a tap that begins on the panel claims
    EXPECT_FALSE(defeat->IsOpen());
    EXPECT_EQ(Money(), defeat->RewardScreen->Money());
    f.rt.StepSeconds(2.0f);
    Start();
    EXPECT_FLOAT_EQ(group->Opacity(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
}
