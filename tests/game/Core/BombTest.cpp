/*
 * Drops bombs in a small test level and checks what follows: the flight, the sound, the deaths,
 * the energy rewards, the moment of victory and the price. The fixture puts the game systems on
 * one object, connects them to each other and to the shared level, and then activates it. The
 * tests advance time by hand through Step, so an outcome can be checked shortly before and after
 * it is due. Bombed units leave the factory's list, which is how a test sees that the field was
 * cleared.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Energy/PlayerEnergyKillReward.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "support/LevelFixture.h"

using namespace Korvane::Core;

namespace {

constexpr float DT = 1.0f / 60.0f;

// A level whose finish line stands at (10, 0, 50), a bomb service, energy, waves and a wallet.
class Bomb : public ::testing::Test {
protected:
    void SetUp() override {
        f.config.BaseCityLocations.front()->FinishLine->transform().SetLocalPosition({10, 0, 50});
        waves.EnergyMultiplier = 1000.0f;  // ten enemies per plan
        waves.EnergyProgression = 1.0f;
        waves.WinsInARowMultiplier = 0.0f;
        // A wave is announced first and created one interval later, so the two waves come out 1 +
        // 2 = 3 s and 5 s after the level starts.
        waves.FirstWaveDelay = 1.0f;
        waves.WaveInterval = 2.0f;
        waves.WaveCountProbability = {0.0f, 1.0f};  // two waves of five
        energyConfig.BaseAmount = 10;
        energyConfig.Limit = 10;
        // Without regeneration the pool changes through spending and kill rewards alone, which
        // lets a test assert exact amounts.
        energyConfig.Regen = 0.0f;
        bombConfig.BombCost = 5.0f;
        bombConfig.BombExplosionSound = Korvane::Audio::SoundLibrary::Explosion();
        bombConfig.BombExplosionSoundDelay = 1.2f;

        f.Dispatcher();
        Engine::GameObject& systems = f.Scene().CreateGameObject("Systems");
        // The object stays inactive until its components have their references; activated sooner,
        // they could run against unset pointers.
        systems.SetActive(false);
        systems.AddComponent<Korvane::Audio::SoundManager>();
        energy = &systems.AddComponent<PlayerEnergy>();
        energy->Config = &energyConfig;
        energy->LevelDispatcher = &f.Dispatcher();
        auto& reward = systems.AddComponent<PlayerEnergyKillReward>();
        reward.Reward = 3;
        reward.PlayerEnergy = energy;
        spawner = &systems.AddComponent<EnemySpawner>();
        spawner->Config = &waves;
        spawner->LevelDispatcher = &f.Dispatcher();
        spawner->PlayerEnergy = energy;
        spawner->Unit = spawner->AxeUnit = spawner->ChainsawUnit = &enemy;
        spawner->Init(*f.factory);
        wallet = &systems.AddComponent<PlayerWallet>();
        service = &systems.AddComponent<BombService>();
        service->playerWallet = wallet;
        service->bombConfig = &bombConfig;
        service->levelDispatcher = &f.Dispatcher();
        Engine::GameObject& bomb = f.Scene().CreateTemplate("Bomb");
        bomb.GetTransform().SetLocalEulerAngles({0, 0, 30});
        service->BombTemplate = &bomb;
        Engine::GameObject& blast = f.Scene().CreateTemplate("Blast");
        blast.AddComponent<Engine::ParticleEffect>();
        service->ExplosionEffect = &blast;
        service->Init(*f.factory);
        systems.SetActive(true);
        f.Activate();
    }
    Engine::GameObject* Find(const std::string& name) { return f.Scene().Find(name); }
    int Count(Team team) const {
        int n = 0;
        for (UnitBehaviour* unit : f.factory->Units())
            n += unit->Team() == team;
        return n;
    }

    // Must stay ahead of stats, enemy and soldier, which are initialised from it: members are
    // initialised in declaration order.
    Testing::LevelFixture f;
    UnitBattleStatsConfig& stats = f.Stats();
    MeleeEnemy& enemy = f.Template<MeleeEnemy>("Enemy", stats);
    MeleePlayer& soldier = f.Template<MeleePlayer>("Soldier", stats);
    Korvane::EnemySpawnerConfig waves;
    EnergyConfig energyConfig;
    Korvane::BombConfig bombConfig;
    PlayerEnergy* energy = nullptr;
    EnemySpawner* spawner = nullptr;
    PlayerWallet* wallet = nullptr;
    BombService* service = nullptr;
};

}  // namespace

TEST_F(Bomb, FallsFromAboveTheFinishLineEasingInAndKillsBothTeamsWhereverTheyStand) {
    // The drop starts 6 and ends 1 above the finish line's height, 4 further along z, so the fall
    // covers 5 units.
    EXPECT_EQ(service->BombSpawnPosition(), glm::vec3(10, 6, 54));
    EXPECT_EQ(service->BombEndFlightPosition(), glm::vec3(10, 1, 54));
    f.Spawn(soldier, {-12, 0, -12}, Team::Player);
    f.Spawn(soldier, {0, 0, 0}, Team::Player);
    f.Spawn(enemy, {12, 0, 12}, Team::Enemy);
    f.Step();
    int bombDeaths = 0, spawned = 0;
    auto died = UnitBehaviour::OnDied.Add([&](UnitBehaviour&, bool bomb) { bombDeaths += bomb; });
    service->OnBombSpawned.Add([&] { ++spawned; });
    Engine::LogCapture log;

    service->SpawnBomb();
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(log.Contains("bomb rotation: (0.00, 0.00, 30.00)"));
    f.Step();
    Engine::GameObject* bomb = Find("Bomb(Clone)");
    ASSERT_NE(bomb, nullptr);
    EXPECT_NEAR(bomb->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
    // The release starts the explosion sound with its own delay, counted from now.
    auto* sound = f.Scene().FindObjectOfType<Engine::AudioSource>(true);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Clip(), Korvane::Audio::SoundLibrary::Explosion());
    EXPECT_TRUE(sound->IsPlaying());

    // One frame has already passed since the release, so 45 frames make 0.75 s, half of the 1.5 s
    // fall. Half cubed is 0.125, which puts the bomb at 6 - 5 x 0.125 = 5.375.
    f.Step(44);  // 0.75 s: a cubic ease-in has covered 1/8 of the drop
    EXPECT_NEAR(bomb->GetTransform().Position().y, 6.0f - 5.0f * 0.125f, 0.05f);
    EXPECT_EQ(bombDeaths, 0);
    f.Step(45);  // past 1.5 s: impact
    EXPECT_EQ(Find("Bomb(Clone)"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogKind::Plain, "explode"), 1);
    EXPECT_EQ(bombDeaths, 3);
    EXPECT_TRUE(f.factory->Units().empty());
    Engine::GameObject* blast = Find("Blast(Clone)");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->GetTransform().Position(), glm::vec3(10, 1, 54));
    // OnDied belongs to the class and not to this fixture, so a handler left in place would
    // outlive the local counter it captured by reference.
    UnitBehaviour::OnDied.Remove(died);
}

TEST_F(Bomb, BombKillsBelowTheEnergyMaximumPayTheKillReward) {
    f.Spawn(enemy, {0, 0, 5}, Team::Enemy);
    f.Spawn(enemy, {2, 0, 5}, Team::Enemy);
    f.Step();
    // At a full 10 neither kill would pay, so one point has to go first.
    energy->TryConsume(1);  // 9 of 10
    service->Explode({0, 1, 0});
    // The first kill lifts the pool past its maximum, so the second pays nothing.
    EXPECT_EQ(energy->Amount(), 9 + 6);
}

TEST_F(Bomb, TheLastEnemyOfTheLastWaveBombedWinsTwoSecondsLaterAndDueWavesStillCome) {
    int victories = 0;
    f.Dispatcher().OnLevelFinished.Add([&](bool v) { victories += v; });
    f.Dispatcher().StartLevel();
    // The cast truncates and may lose a frame; the extra 0.1 s absorbs that.
    f.Step(static_cast<int>(3.1f / DT));  // first wave of five out at 3 s
    ASSERT_EQ(Count(Team::Enemy), 5);
    service->SpawnBomb();
    // The fall takes 1.5 s, so this includes the impact and stops near 4.7 s, short of the second
    // wave at 5 s.
    f.Step(static_cast<int>(1.6f / DT));
    EXPECT_EQ(Count(Team::Enemy), 0);
    EXPECT_EQ(victories, 0);              // a wave is still due
    f.Step(static_cast<int>(0.5f / DT));  // the second wave at 5 s
    ASSERT_EQ(Count(Team::Enemy), 5);
    EXPECT_FALSE(spawner->IsSpawningInProgress());

    service->SpawnBomb();
    f.Step(static_cast<int>(1.6f / DT));
    EXPECT_EQ(Count(Team::Enemy), 0);
    EXPECT_TRUE(f.Dispatcher().IsLevelFinished);
    EXPECT_EQ(victories, 0);
    // The second impact came near 6.7 s, which makes the victory due near 8.7 s. This step ends
    // near 8.6 s and the next one near 8.9 s.
    f.Step(static_cast<int>(1.8f / DT));
    EXPECT_EQ(victories, 0);
    f.Step(static_cast<int>(0.3f / DT));
    EXPECT_EQ(victories, 1);
}

TEST_F(Bomb, BuyingSpendsCrystalsOnlyWhenThereAreEnough) {
    wallet->Add(Currencies::Hard, 7.0f);
    EXPECT_TRUE(service->IsAbleToBuy());
    service->TryBuyBomb();
    // A bomb costs 5, so 7 - 5 leaves 2, too little for another; the second attempt must leave the
    // balance as it is.
    EXPECT_FLOAT_EQ(wallet->Balance(Currencies::Hard), 2.0f);
    EXPECT_FALSE(service->IsAbleToBuy());
    service->TryBuyBomb();
    EXPECT_FLOAT_EQ(wallet->Balance(Currencies::Hard), 2.0f);
}
