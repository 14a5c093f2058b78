/*
 * Checks how the spawner turns a level number and its configuration into a plan of waves, and how
 * that plan plays out over time. Make stores the player's progress, wires the spawner and
 * activates it; StartLevel then makes the plan, and Step lets the announcements and waves come
 * due. Victory needs both the last wave created and the last enemy dead. An ordinary last death
 * wins at once, while a bomb kill finishes the level first and reports the victory two seconds
 * later.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/storage/KeyValueStore.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "support/LevelFixture.h"

using namespace Korvane::Core;

namespace {

class Waves : public ::testing::Test {
protected:
    // Power 1000 x 10 (energy max) over strength 100 x 10: ten enemies, in three waves.
    void SetUp() override {
        config.EnergyMultiplier = 1000.0f;
        config.EnergyProgression = 1.0f;
        config.WinsInARowMultiplier = 0.0f;
        config.EnemyLevelProgression = 5;
        config.FirstWaveDelay = 1.0f;
        config.WaveInterval = 2.0f;
        // Entry i weighs a plan of i + 1 waves, so all the weight on the third entry fixes the
        // random draw at three waves.
        config.WaveCountProbability = {0.0f, 0.0f, 1.0f};
        energyConfig.BaseAmount = 10;
        energyConfig.Limit = 10;
        energyConfig.Regen = 0.0f;
    }
    // Progress must be stored before the level is activated. The level played is one above the
    // completed count, so Make(6) gives level seven. The spawner keeps a pointer to config, so a
    // test can still change values afterwards.
    EnemySpawner& Make(int levelsCompleted = 0) {
        Engine::KeyValueStore::Current().SetInt(LevelDispatcher::TOTAL_COMPLETED_KEY,
                                                levelsCompleted);
        f.Activate();
        Engine::GameObject& object = f.Scene().CreateGameObject("Systems");
        object.SetActive(false);
        auto& energy = object.AddComponent<PlayerEnergy>();
        energy.Config = &energyConfig;
        energy.LevelDispatcher = &f.Dispatcher();
        auto& spawner = object.AddComponent<EnemySpawner>();
        spawner.Config = &config;
        spawner.LevelDispatcher = &f.Dispatcher();
        spawner.PlayerEnergy = &energy;
        spawner.Unit = &f.Template<MeleeEnemy>("Standard", stats);
        spawner.AxeUnit = &f.Template<MeleeEnemy>("Axe", stats);
        spawner.ChainsawUnit = &f.Template<MeleeEnemy>("Chainsaw", stats);
        spawner.Init(*f.factory);
        object.SetActive(true);
        return spawner;
    }
    // Keeps the factory's order, which the tests use to check that special enemies come before
    // standard ones.
    std::vector<std::string> EnemyNames() const {
        std::vector<std::string> names;
        for (UnitBehaviour* unit : f.factory->Units())
            if (unit->Team() == Team::Enemy) names.push_back(unit->gameObject().Name());
        return names;
    }
    void KillEnemies(bool bomb = false) {
        // Walks a copy because a death takes the unit out of the factory's own list, which would
        // upset a loop running over it.
        for (UnitBehaviour* unit : std::vector<UnitBehaviour*>(f.factory->Units()))
            if (unit->Team() == Team::Enemy)
                bomb ? unit->DieFromBomb() : unit->ApplyDamage(1e6f, false);
    }

    Testing::LevelFixture f;
    UnitBattleStatsConfig& stats = f.Stats();
    Korvane::EnemySpawnerConfig config;
    EnergyConfig energyConfig;
};

}  // namespace

TEST_F(Waves, TenUnitsInThreeWavesOnScheduleAndVictoryAtTheLastDeath) {
    EnemySpawner& spawner = Make();
    std::vector<double> warnings, spawns;
    spawner.OnWaveWarning.Add(
        [&](const glm::vec3&) { warnings.push_back(Engine::Time::TimeSinceStart()); });
    spawner.OnWaveSpawned.Add([&] { spawns.push_back(Engine::Time::TimeSinceStart()); });
    int victories = 0;
    f.Dispatcher().OnLevelFinished.Add([&](bool v) { victories += v; });
    double start = Engine::Time::TimeSinceStart();
    f.Dispatcher().StartLevel();
    EXPECT_EQ(spawner.UnitsPerWave(), 3);
    EXPECT_EQ(spawner.WavesRemaining(), 3);

    f.Step(3 * 60 + 5, 1.0f / 60.0f);  // first wave out at 3 s; second announced
    EXPECT_EQ(EnemyNames().size(), 3u);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NEAR(warnings[0] - start, 1.0, 0.02);
    EXPECT_NEAR(spawns[0] - start, 3.0, 0.02);
    EXPECT_NEAR(warnings[1], spawns[0], 1e-9);  // the next is announced as one is created

    KillEnemies();  // a wave is still due: no victory
    f.Step();
    EXPECT_EQ(victories, 0);
    // With the 186 frames before it this reaches 431 frames, about 7.2 s, just past the third wave
    // at 7 s.
    f.Step(4 * 60 + 5);
    EXPECT_FALSE(spawner.IsSpawningInProgress());
    EXPECT_EQ(spawns.size(), 3u);
    EXPECT_EQ(EnemyNames().size(), 6u);  // 9 in all, one remainder dropped
    // Ordinary damage reports the victory inside this call, so no Step is needed before the check.
    KillEnemies();
    EXPECT_EQ(victories, 1);
    EXPECT_TRUE(f.Dispatcher().IsLevelFinished);
}

TEST_F(Waves, LevelSevenHasOneWaveWithThreeAxesFirst) {
    EnemySpawner& spawner = Make(6);
    f.Dispatcher().StartLevel();
    // The weights still ask for three waves; level seven overrides them and sends all ten enemies
    // together.
    EXPECT_EQ(spawner.WavesRemaining(), 1);
    EXPECT_EQ(spawner.UnitsPerWave(), 10);
    f.Step(3 * 60 + 5);
    std::vector<std::string> names = EnemyNames();
    ASSERT_EQ(names.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(names[i], i < 3 ? "Axe(Clone)" : "Standard(Clone)") << i;
    EXPECT_EQ(f.factory->Units()[0]->Level(), 2);  // (7 - 1) / 5 + 1
}

TEST_F(Waves, SpecialEnemiesAndEnemyLevelsByLevelNumber) {
    EnemySpawner& spawner = Make();
    EXPECT_EQ(EnemySpawner::GetSpecialUnitsIntendedCount(4), 0);
    EXPECT_EQ(EnemySpawner::GetSpecialUnitsIntendedCount(5), 1);
    EXPECT_EQ(EnemySpawner::GetSpecialUnitsIntendedCount(8), 4);
    // From level nine on the count is checked as a range instead of a fixed number, over the fifty
    // levels 9 to 58.
    for (int i = 0; i < 50; ++i) {
        int n = EnemySpawner::GetSpecialUnitsIntendedCount(9 + i);
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 5);
    }
    for (auto [level, expected] : {std::pair{1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}})
        EXPECT_EQ(spawner.GetEnemyLevel(level), expected);
    // The level formula, (level - 1) / progression + 1, would divide by zero here, so the enemy
    // level has to stay at 1.
    config.EnemyLevelProgression = 0;
    EXPECT_EQ(spawner.GetEnemyLevel(30), 1);
}

TEST_F(Waves, LevelElevenSpecialsAreChainsaws) {
    Make(10);
    f.Dispatcher().StartLevel();
    f.Step(3 * 60 + 5);
    std::vector<std::string> names = EnemyNames();
    ASSERT_FALSE(names.empty());
    // Specials come first and level eleven has at least two, so the first name must be one
    // whatever the exact count.
    EXPECT_EQ(names[0], "Chainsaw(Clone)");
    for (const auto& name : names)
        EXPECT_TRUE(name == "Chainsaw(Clone)" || name == "Standard(Clone)") << name;
}

TEST_F(Waves, ABombKillWinsTwoSecondsOfRealTimeLater) {
    // A single wave puts every enemy on the field at 3 s, so the bomb kills below include the last
    // one due.
    config.WaveCountProbability = {1.0f};
    Make();
    int victories = 0;
    f.Dispatcher().OnLevelFinished.Add([&](bool v) { victories += v; });
    f.Dispatcher().StartLevel();
    f.Step(3 * 60 + 5);
    KillEnemies(true);
    EXPECT_TRUE(f.Dispatcher().IsLevelFinished);
    EXPECT_EQ(victories, 0);
    // At 60 frames a second 119 frames are 1.98 s, just short of the delay; the two after them
    // pass it.
    f.Step(119);
    EXPECT_EQ(victories, 0);
    f.Step(2);
    EXPECT_EQ(victories, 1);
}

TEST_F(Waves, BadWeightsStopPlanningAfterClearingTheField) {
    // Weights that add up to zero leave nothing to draw from, and planning throws instead of
    // picking a count. An empty list is refused the same way.
    config.WaveCountProbability = {0.0f, 0.0f};
    EnemySpawner& spawner = Make();
    EXPECT_THROW(f.Dispatcher().StartLevel(), std::logic_error);
    EXPECT_TRUE(spawner.IsSpawningInProgress());
    config.WaveCountProbability = {};
    EXPECT_THROW(spawner.GetRandomWaveCount(), std::logic_error);
}

TEST_F(Waves, WavesDueAfterADefeatOutliveTheirLocationWithoutHarm) {
    EnemySpawner& spawner = Make();  // three waves: announced at 1, 3 and 5 s
    int warnings = 0;
    spawner.OnWaveWarning.Add([&](const glm::vec3&) { ++warnings; });
    f.Dispatcher().StartLevel();
    f.Step(65);
    ASSERT_EQ(warnings, 1);
    // Defeat, then Continue: the next location replaces this one, which goes 3 s later.
    f.Dispatcher().FinishLevel(false);
    f.Dispatcher().CreateLevel();
    // The old location goes about 4.1 s after the start. The second announcement and the first
    // wave, both at 3 s, still find it; the third announcement at 5 s and the waves at 5 s and 7 s
    // do not.
    f.Step(7 * 60);                      // every remaining wave comes due
    EXPECT_EQ(warnings, 2);              // the third announcement falls after the old location went
    EXPECT_EQ(EnemyNames().size(), 3u);  // only the wave created while its point stood
    EXPECT_FALSE(spawner.IsSpawningInProgress());
}

// Far up the levels the arithmetic outgrows a float or the field; low down it can give nothing.
// Neither may lock a level: a plan is bounded, and every wave brings someone to beat.
TEST_F(Waves, APlanIsBoundedAndNoWaveIsEmpty) {
    EnemySpawner& spawner = Make();
    config.EnergyProgression = 1.23f;
    // 1.23 to the 500th power is about 10 to the 45th, more than a float can hold. To the 60th it
    // is about 250,000, which a float holds but the cap must still cut.
    EXPECT_EQ(spawner.CalculateUnitCount(500, 0, 10), EnemySpawner::MAX_ENEMIES_PER_LEVEL);
    EXPECT_EQ(spawner.CalculateUnitCount(60, 0, 10), EnemySpawner::MAX_ENEMIES_PER_LEVEL);
    config.EnergyProgression = 1.0f;
    config.EnergyMultiplier = 1.0f;  // 10 / 1000: nothing at all
    EXPECT_EQ(spawner.CalculateUnitCount(1, 0, 10), 0);
    f.Dispatcher().StartLevel();
    // Ten planned enemies became none, yet a wave brings at least one, so this level can still be
    // won.
    EXPECT_EQ(spawner.UnitsPerWave(), 1);
    int victories = 0;
    f.Dispatcher().OnLevelFinished.Add([&](bool v) { victories += v; });
    f.Step(7 * 60 + 5);  // three waves of one
    EXPECT_EQ(EnemyNames().size(), 3u);
    KillEnemies();
    EXPECT_EQ(victories, 1);
}
