#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Core/Rewards/RewardConfig.h"
#include "game/Visual/DefeatScreenView.h"
#include "game/Visual/ResultWindow.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

// After a level the autoplay taps the plain claim of the open result panel, so the reward is
// paid through the button a finger uses and the loop goes on to the main menu.
TEST(AutoplayClaim, TheAutoplayTapsThePlainClaimAndTheLoopGoesOn) {
    Testing::BattleSceneFixture f;
    Autoplay::AutoplayPlayer player(f.scene, 3);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            player.BeforeFrame();
            f.rt.Step();
        }
    };
    frames(10);  // the start control
    ASSERT_FALSE(f.dispatcher.IsLevelFinished);
    Visual::ResultWindow* defeat = nullptr;
    for (auto* window : f.scene.FindObjectsOfType<Visual::ResultWindow>(true))
        if (window->GetComponent<Visual::DefeatScreenView>()) defeat = window;
    ASSERT_NE(defeat, nullptr);
    int taps = 0;
    defeat->ClaimButton->OnClick.AddListener([&] { ++taps; });
    int closed = 0;
    f.dispatcher.OnLevelFinishWindowClosed.Add([&] { ++closed; });

    f.dispatcher.FinishLevel(false);
    // The panel's delay, the autoplay's pause, the tap; a watchdog stops a hung loop.
    for (int frame = 0; frame < 600 && closed == 0; ++frame)
        frames(1);
    EXPECT_EQ(taps, 1);
    ASSERT_EQ(closed, 1);
    // Read from the store: a scene reloaded on the window's close would hold a new wallet.
    const auto& rewards = GameAssets::Shared().Rewards;
    auto& store = Engine::KeyValueStore::Current();
    EXPECT_EQ(store.GetFloat("Currency_Soft"), rewards.GetLoseReward(Core::Currencies::Soft, 1));
    EXPECT_EQ(store.GetFloat("Currency_Hard"), rewards.GetLoseReward(Core::Currencies::Hard, 1));
}
