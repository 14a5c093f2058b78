/*
 * Turns points reported by the raycaster into paid units. While enabled, each hit runs Spawn,
 * which checks that a level is running, takes the energy, has the factory create the unit, starts
 * its growth and raises OnSpawned. The hit subscription follows enable and disable, while the
 * level subscription made in Init lasts until OnDestroy and keeps the ninja's summoning place
 * current. Init has to run before the first hit, since Spawn throws without a factory.
 */
#include "game/Core/Placement/PlayerUnitSpawner.h"

#include "engine/core/Errors.h"
#include "engine/nav/NavAgent.h"
#include "engine/tween/Tweens.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/ScreenRaycaster.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Units/UnitFactory.h"

namespace Korvane::Core {

void PlayerUnitSpawner::Init(UnitFactory& factory) {
    _factory = &factory;
    if (!LevelDispatcher) throw Engine::SetupError("PlayerUnitSpawner: no LevelDispatcher");
    // Kept for the spawner's whole life.
    _spawnedToken = LevelDispatcher->OnLevelSpawned.Add([this](LevelLocation& location) {
        // A location without a finish line leaves the previous place in force. With the line at z
        // = 20, the place is z = 21.
        if (location.FinishLine)
            specialUnitSpawnPlace =
                location.FinishLine->transform().Position() + glm::vec3(0, 0, 1);
    });
}

void PlayerUnitSpawner::OnDestroy() {
    // The dispatcher may already be gone at teardown, so the token is returned only to a live one.
    if (auto* dispatcher = LevelDispatcher.Get()) dispatcher->OnLevelSpawned.Remove(_spawnedToken);
}

void PlayerUnitSpawner::OnEnable() {
    if (!ScreenRaycaster) throw Engine::SetupError("PlayerUnitSpawner: no ScreenRaycaster");
    _hitToken = ScreenRaycaster->OnRaycastHit.Add([this](const glm::vec3& p) { Spawn(p); });
}

void PlayerUnitSpawner::OnDisable() {
    if (auto* raycaster = ScreenRaycaster.Get()) raycaster->OnRaycastHit.Remove(_hitToken);
}

void PlayerUnitSpawner::Spawn(const glm::vec3& point) {
    UnitBehaviour* selected = SelectedUnit.Get();
    if (!selected || !selected->Config || !_factory || !Energy || !UnitsDataProvider ||
        !LevelDispatcher)
        throw Engine::SetupError("PlayerUnitSpawner: not set up");
    // Behind the menus and the result panels the field is out of play.
    if (!LevelDispatcher->IsLevelRunning()) return;
    const UnitConfig& config = *selected->Config;
    // Energy is taken only after the other checks, because nothing is refunded: an early return
    // placed below this line would charge the player for no unit.
    if (!Energy->TryConsume(config.EnergyCost())) return;
    int level = UnitsDataProvider->GetLevelOfUnitType(config.Type());
    UnitBehaviour& unit =
        _factory->Create(*selected, point, Team::Player, level, LevelDispatcher->Level() - 1);
    StandAndGrow(unit);
    if (config.Type() == UnitType::Barricade) {
        // The delta has length 1 or 0. A pointer that did not move gives an identity turn, while
        // (1, 0) gives Euler angles of (90, 0, 0).
        glm::vec2 delta = ScreenRaycaster->CursorDelta();
        // Turn in the unit's own frame.
        glm::quat turn = Engine::Transform::FromEuler(
            {BARRICADE_TURN_DEGREES * delta.x, BARRICADE_TURN_DEGREES * delta.y, 0.0f});
        unit.transform().SetLocalRotation(unit.transform().LocalRotation() * turn);
    }
    // Raised last, so listeners receive a barricade already turned, though its growth has only
    // just begun.
    OnSpawned.Raise(unit);
}

void PlayerUnitSpawner::StandAndGrow(UnitBehaviour& unit) {
    if (Engine::NavAgent* agent = unit.Agent())
        agent->SetDestination(unit.Position() + glm::vec3(0, 0, 0.1f));
    // The template's own scale must be read before it is zeroed, or the tween would grow towards
    // nothing. OutBack overshoots that scale slightly before settling.
    glm::vec3 scale = unit.transform().LocalScale();
    unit.transform().SetLocalScale(glm::vec3(0.0f));
    Engine::Tweens::Scale(unit.transform(), scale, GROW_DURATION).SetEase(Engine::Ease::OutBack);
}

// Costs no energy, does not ask whether the level is running and does not raise OnSpawned, so
// listeners that count placed units never hear of the ninja.
void PlayerUnitSpawner::SpawnSpecialUnit() {
    if (!specialUnitNinja || !_factory || !LevelDispatcher)
        throw Engine::SetupError("PlayerUnitSpawner: no ninja");
    UnitBehaviour& unit = _factory->Create(*specialUnitNinja, specialUnitSpawnPlace, Team::Player,
                                           LevelDispatcher->Level() + 1, 1);
    StandAndGrow(unit);
}

void PlayerUnitSpawner::FreezeForPopup(bool state) {
    if (_factory) _factory->FreezeAll(state);
}

}  // namespace Korvane::Core
