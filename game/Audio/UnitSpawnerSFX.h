#pragma once
// Plays the placement sound of the player's units and the death sound of every unit.
//
// Written against what it needs: the spawner's `OnSpawned(unit)` event, raised after each paid
// placement, and the units' static `OnDied(unit, bool isKilledByBomb)` event. `UnitSpawnerSFX` is
// this component for the game's PlayerUnitSpawner and UnitBehaviour.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Errors.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/Audio/SoundManager.h"

namespace Korvane::Core {
class PlayerUnitSpawner;
class UnitBehaviour;
}  // namespace Korvane::Core

namespace Korvane::Audio {

template <typename TSpawner, typename TUnit>
class UnitSpawnerSFXFor : public Engine::Component {
public:
    Engine::Ref<TSpawner> UnitSpawner;
    std::vector<Engine::AudioClipPtr> SpawnSounds;
    Engine::AudioClipPtr DeathSound;

protected:
    /// Throws SetupError when UnitSpawner is not set.
    void OnEnable() override {
        TSpawner* spawner = UnitSpawner.Get();
        if (!spawner)
            throw Engine::SetupError("[UnitSpawnerSFX] " + Owner().Name() +
                                     ": UnitSpawner is not set");
        _subscribed = UnitSpawner;
        _spawnToken = spawner->OnSpawned.Add(
            [this](auto&&...) { SoundManager::PlayRandom(SpawnSounds, 0.0f); });
        // Bomb deaths stay quiet here: the bomb plays its own explosion.
        _diedToken = TUnit::OnDied.Add([this](auto&&, bool isKilledByBomb) {
            if (!isKilledByBomb) SoundManager::Play(DeathSound, 0.0f, false);
        });
    }
    void OnDisable() override {
        if (TSpawner* spawner = _subscribed.Get()) spawner->OnSpawned.Remove(_spawnToken);
        TUnit::OnDied.Remove(_diedToken);
        _subscribed.Reset();
    }
    void RemapReferences(const Engine::ReferenceMap& map) override { map.Remap(UnitSpawner); }

private:
    Engine::Ref<TSpawner> _subscribed;
    Engine::EventToken _spawnToken;
    Engine::EventToken _diedToken;
};

using UnitSpawnerSFX = UnitSpawnerSFXFor<Core::PlayerUnitSpawner, Core::UnitBehaviour>;

}  // namespace Korvane::Audio
