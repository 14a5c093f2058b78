#pragma once
// Shows an effect where a player unit is placed, where any unit of either team dies (bombed
// ones too) and where any unit is cleared from the field at a level's start.
//
// Written against what it needs: the spawner's `OnSpawned(unit)` and the units' static
// `OnDied(unit, bool)` and `OnRemoved(unit)`. `UnitSpawnerVFX` is this component for the game's
// PlayerUnitSpawner and UnitBehaviour.

#include <glm/vec3.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Core {
class PlayerUnitSpawner;
class UnitBehaviour;
}  // namespace Korvane::Core

namespace Korvane::Visual {

template <typename TSpawner, typename TUnit>
class UnitSpawnerVFXFor : public Engine::Component {
public:
    Engine::Ref<TSpawner> UnitSpawner;
    /// The effect template, copied with no rotation.
    Engine::Ref<Engine::GameObject> Effect;
    glm::vec3 Offset{0.0f};

protected:
    /// Throws SetupError when a reference is not set.
    void OnEnable() override {
        TSpawner* spawner = UnitSpawner.Get();
        if (!spawner || !Effect)
            throw Engine::SetupError("[UnitSpawnerVFX] " + Owner().Name() +
                                     ": UnitSpawner and Effect must be set");
        _subscribed = UnitSpawner;
        _spawnToken = spawner->OnSpawned.Add([this](TUnit& unit) { Show(unit); });
        _diedToken = TUnit::OnDied.Add([this](TUnit& unit, bool) { Show(unit); });
        _removedToken = TUnit::OnRemoved.Add([this](TUnit& unit) { Show(unit); });
    }
    void OnDisable() override {
        if (TSpawner* spawner = _subscribed.Get()) spawner->OnSpawned.Remove(_spawnToken);
        TUnit::OnDied.Remove(_diedToken);
        TUnit::OnRemoved.Remove(_removedToken);
        _subscribed.Reset();
    }
    void RemapReferences(const Engine::ReferenceMap& map) override {
        map.Remap(UnitSpawner);
        map.Remap(Effect);
    }

private:
    void Show(TUnit& unit) {
        if (Engine::GameObject* effect = Effect.Get())
            Engine::Instantiate(*effect, unit.Position() + Offset,
                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    Engine::Ref<TSpawner> _subscribed;
    Engine::EventToken _spawnToken;
    Engine::EventToken _diedToken;
    Engine::EventToken _removedToken;
};

using UnitSpawnerVFX = UnitSpawnerVFXFor<Core::PlayerUnitSpawner, Core::UnitBehaviour>;

}  // namespace Korvane::Visual
