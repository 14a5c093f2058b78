/*
 * Holds what a placement needs: the chosen template, the energy to pay from, the level and the
 * factory. The selection bar sets the template, the raycaster supplies the point, and OnSpawned
 * announces the result.
 */
#pragma once
// Pays for and places the player's units where the touch lands, and summons the special ninja.

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Core {

class LevelDispatcher;
class PlayerEnergy;
class ScreenRaycaster;
class UnitBehaviour;
class UnitFactory;
class UnitsDataProvider;

class PlayerUnitSpawner : public Engine::Component {
public:
    static constexpr float GROW_DURATION = 0.3f;
    static constexpr float BARRICADE_TURN_DEGREES = 90.0f;

    Engine::Ref<Korvane::Core::ScreenRaycaster> ScreenRaycaster;
    // Template for the next hit; while it is empty, a hit throws SetupError.
    Engine::Ref<UnitBehaviour> SelectedUnit;
    Engine::Ref<PlayerEnergy> Energy;
    Engine::Ref<Korvane::Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<Korvane::Core::UnitsDataProvider> UnitsDataProvider;
    Engine::Ref<UnitBehaviour> specialUnitNinja;

    Engine::Event<UnitBehaviour&> OnSpawned;

    // Call once, after LevelDispatcher is set: a second call would overwrite the token needed to
    // remove the first subscription.
    void Init(UnitFactory& factory);
    void SelectUnit(UnitBehaviour& unitTemplate) { SelectedUnit = &unitTemplate; }
    void SpawnSpecialUnit();
    void FreezeForPopup(bool state);
    const glm::vec3& SpecialUnitSpawnPlace() const { return specialUnitSpawnPlace; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Spawn(const glm::vec3& point);
    void StandAndGrow(UnitBehaviour& unit);

    UnitFactory* _factory = nullptr;
    // Stays at the origin until a location with a finish line is spawned.
    glm::vec3 specialUnitSpawnPlace{0.0f};
    Engine::EventToken _hitToken;
    Engine::EventToken _spawnedToken;
};

}  // namespace Korvane::Core
