/*
 * Builds one scene by hand, raises the unit and spawner events directly, and reads back which
 * clips the sound object holds. The event subscribers are the two sound components on an object of
 * their own, which stays active, while the clips end up on AudioSource components beside the
 * SoundManager. Nothing is stepped after loading, so the result depends on the raises alone.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/Audio/SoundManager.h"
#include "game/Audio/UnitSounds.h"
#include "game/Audio/UnitSpawnerSFX.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitClasses.h"
#include "support/TestRuntime.h"

namespace {

using namespace Korvane::Audio;
using Korvane::Core::PlayerUnitSpawner;
using Korvane::Core::UnitBehaviour;

// The sound components on the game's own unit and spawner events (the unit and spawner objects
// stay inactive: only their events take part).
TEST(UnitSoundWiringTest, GameUnitAndSpawnerEventsPlayTheirSounds) {
    Testing::TestRuntime rt;
    auto clip = [](const char* name) {
        return std::make_shared<const Engine::AudioClip>(name, 1000, std::vector<float>(100, 0.5f));
    };
    // All three clips carry the same samples, so the final comparison goes by address and not by
    // content.
    auto attack = clip("attack"), spawn = clip("spawn"), death = clip("death");
    Engine::GameObject* sound = nullptr;
    UnitBehaviour* unit = nullptr;
    PlayerUnitSpawner* spawner = nullptr;
    rt.Load([&](Engine::Scene& s) {
        sound = &s.CreateGameObject("Sound");
        sound->AddComponent<SoundManager>();
        Engine::GameObject& u = s.CreateGameObject("Unit");
        unit = &u.AddComponent<Korvane::Core::MeleePlayer>();
        u.SetActive(false);
        Engine::GameObject& sp = s.CreateGameObject("Spawner");
        spawner = &sp.AddComponent<PlayerUnitSpawner>();
        sp.SetActive(false);
        Engine::GameObject& listeners = s.CreateGameObject("Listeners");
        auto& unitSounds = listeners.AddComponent<UnitSounds>();
        unitSounds.Unit = unit;
        unitSounds.AttackSounds = {attack};
        auto& sfx = listeners.AddComponent<UnitSpawnerSFX>();
        sfx.UnitSpawner = spawner;
        sfx.SpawnSounds = {spawn};
        sfx.DeathSound = death;
    });
    // Reads one clip per AudioSource in component order, so the comparison below checks the order
    // and number of sounds too.
    auto played = [&] {
        std::vector<const Engine::AudioClip*> out;
        for (auto* source : sound->GetComponents<Engine::AudioSource>())
            out.push_back(source->Clip().get());
        return out;
    };
    unit->OnAttacked.Raise();
    spawner->OnSpawned.Raise(*unit);
    // OnDied belongs to the class, so the unit travels as an argument. The two raises differ in
    // the flag alone, and together they may add just one death clip: four raises, three entries.
    UnitBehaviour::OnDied.Raise(*unit, true);
    UnitBehaviour::OnDied.Raise(*unit, false);
    EXPECT_EQ(played(),
              (std::vector<const Engine::AudioClip*>{attack.get(), spawn.get(), death.get()}));
}

}  // namespace
