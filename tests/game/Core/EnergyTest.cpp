/*
 * Checks the player's energy pool: how its maximum follows the win streak, how points are spent,
 * added and regenerated, and when a kill pays a reward. The maximum limits regeneration and
 * decides whether a kill pays, but it does not cap the amount itself, which Increase and rewards
 * may push above it. Starting a level refills the pool to the current maximum.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Energy/PlayerEnergyKillReward.h"
#include "support/LevelFixture.h"

using namespace Korvane::Core;

namespace {

class Energy : public ::testing::Test {
protected:
    Energy() {
        config.BaseAmount = 10;
        config.IncreasePerLevel = 2;
        config.Limit = 15;
        config.Regen = 2.0f;
    }
    // The streak level is stored before activation, and the component gets its configuration while
    // its object is inactive, so the pool is first filled from the right values.
    PlayerEnergy& Make(int streakLevel = 1) {
        Engine::KeyValueStore::Current().SetInt(LevelDispatcher::LEVEL_KEY, streakLevel);
        f.Activate();
        Engine::GameObject& object = f.Scene().CreateGameObject("Energy");
        object.SetActive(false);
        auto& energy = object.AddComponent<PlayerEnergy>();
        energy.Config = &config;
        energy.LevelDispatcher = &f.Dispatcher();
        object.SetActive(true);
        return energy;
    }
    Testing::LevelFixture f;
    EnergyConfig config;
};

}  // namespace

TEST_F(Energy, MaximumGrowsWithTheStreakUpToTheLimitAndFallsBackAfterADefeat) {
    PlayerEnergy& energy = Make();
    LevelDispatcher& d = f.Dispatcher();
    EXPECT_EQ(energy.MaxAmount(), 10);
    // The maximum is 10 + 2 x (streak level - 1), cut at 15: level 3 gives 14, and level 4 would
    // give 16 but stops at 15.
    for (int expected : {12, 14, 15, 15}) {
        d.IncrementLevel();
        d.StartLevel();
        EXPECT_EQ(energy.MaxAmount(), expected) << d.Level();
        EXPECT_EQ(energy.Amount(), expected);
    }
    d.SetFirstLevel();
    d.StartLevel();
    EXPECT_EQ(energy.MaxAmount(), 10);
}

TEST_F(Energy, SpendingAndIncreasingWithTheirLimits) {
    PlayerEnergy& energy = Make();
    int updates = 0, tooLow = 0;
    energy.OnAmountUpdated.Add([&] { ++updates; });
    energy.OnAmountTooLow.Add([&] { ++tooLow; });
    EXPECT_FALSE(energy.TryConsume(11));
    EXPECT_EQ(tooLow, 1);
    EXPECT_EQ(energy.Amount(), 10);
    EXPECT_TRUE(energy.TryConsume(0));
    EXPECT_TRUE(energy.TryConsume(10));
    EXPECT_EQ(energy.Amount(), 0);
    // Spending zero succeeds and counts as an update, while the refused 11 does not.
    EXPECT_EQ(updates, 2);
    EXPECT_THROW(energy.TryConsume(-1), Engine::ArgumentError);
    EXPECT_THROW(energy.Increase(-1), Engine::ArgumentError);
    EXPECT_EQ(updates, 2);
    energy.Increase(30);
    EXPECT_EQ(energy.Amount(), 30);  // increases are not clamped
    f.Dispatcher().StartLevel();
    EXPECT_EQ(energy.Amount(), 10);  // refilled at every level start
}

TEST_F(Energy, RegenerationAddsOnePointPerTickAndBanksNothingWhenFull) {
    PlayerEnergy& energy = Make();
    f.Step();  // Start: the timer exists from here
    energy.TryConsume(5);
    f.Step(15, 1.0f / 30.0f);  // 0.5 s: one point at 2 per second
    EXPECT_EQ(energy.Amount(), 6);
    // Two seconds hold four ticks of 0.5 s, but a frame pays one at most. The zero-length frame
    // after it pays another, which shows that the rest was carried over.
    f.Step(1, 2.0f);  // a long frame adds one point and carries the rest
    EXPECT_EQ(energy.Amount(), 7);
    f.Step(1, 0.0f);
    EXPECT_EQ(energy.Amount(), 8);
    energy.Increase(2);
    f.Step(30, 1.0f / 30.0f);
    EXPECT_EQ(energy.Amount(), 10);  // full: ticks are lost
    Engine::Time::SetTimeScale(0.0f);
    // Had the full second above banked any ticks, they would show up as extra points after this
    // spending.
    energy.TryConsume(5);
    f.Step(60);
    EXPECT_EQ(energy.Amount(), 5);  // paused game time does not regenerate
}

TEST_F(Energy, KillRewardOnlyForEnemiesAndOnlyBelowTheMaximum) {
    config.Regen = 0.0f;
    PlayerEnergy& energy = Make();
    Engine::GameObject& object = f.Scene().CreateGameObject("Reward");
    auto& reward = object.AddComponent<PlayerEnergyKillReward>();
    reward.Reward = 3;
    reward.PlayerEnergy = &energy;
    Engine::GameObject& labelTemplate = f.Scene().CreateTemplate("Label");
    reward.EnergyReceiveView = &labelTemplate;
    int labels = 0;
    glm::vec3 labelAt{0.0f};
    reward.InitView = [&](Engine::GameObject&, const glm::vec3& p, int amount) {
        ++labels;
        labelAt = p;
        // Runs just when a label is created, so the label count checked at the end also proves
        // that this was reached.
        EXPECT_EQ(amount, 6);
    };
    auto& stats = f.Stats();
    auto& enemy = f.Template<MeleeEnemy>("Enemy", stats);
    auto& player = f.Template<MeleePlayer>("Player", stats);
    auto kill = [&](UnitBehaviour& t, Team team) {
        UnitBehaviour& u = f.Spawn(t, {1, 0, 2}, team);
        f.Step();
        u.ApplyDamage(1000, false);
    };
    kill(enemy, Team::Enemy);  // full: nothing
    EXPECT_EQ(energy.Amount(), 10);
    EXPECT_EQ(labels, 0);
    energy.TryConsume(1);
    kill(player, Team::Player);
    EXPECT_EQ(energy.Amount(), 9);
    kill(enemy, Team::Enemy);
    EXPECT_EQ(energy.Amount(), 15);  // 9 + 3 x 2, above the maximum
    EXPECT_EQ(labels, 1);
    // The enemy died at ground height, so the label starts about half a unit above it.
    EXPECT_NEAR(labelAt.y, 0.5f, 0.05f);
}
