#include "game/Core/Level/FinishLine.h"

#include "engine/core/Errors.h"
#include "engine/physics/BoxCollider.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Core {

void FinishLine::Awake() {
    _collider = GetComponent<Engine::BoxCollider>();
    if (!_collider) throw Engine::SetupError("FinishLine: no BoxCollider on its object");
}

void FinishLine::Init(LevelDispatcher& levelDispatcher) {
    if (LevelDispatcher* old = _levelDispatcher.Get()) old->OnLevelStarted.Remove(_startedToken);
    _levelDispatcher = &levelDispatcher;
    _startedToken = levelDispatcher.OnLevelStarted.Add([this](LevelLocation&) {
        if (Engine::BoxCollider* collider = _collider.Get()) collider->SetEnabled(true);
    });
}

void FinishLine::OnDestroy() {
    if (LevelDispatcher* dispatcher = _levelDispatcher.Get())
        dispatcher->OnLevelStarted.Remove(_startedToken);
}

void FinishLine::OnTriggerEnter(Engine::BoxCollider& other) {
    // Only the entering collider's own object counts, not its parents.
    auto* unit = other.Owner().GetComponent<UnitBehaviour>();
    // A dead or removed enemy stays until the end of the frame; it has not reached the line.
    if (!unit || unit->Team() != Team::Enemy || !unit->IsAlive()) return;
    LevelDispatcher* dispatcher = _levelDispatcher.Get();
    if (!dispatcher) return;
    dispatcher->FinishLevel(false);
    if (Engine::BoxCollider* collider = _collider.Get()) collider->SetEnabled(false);
}

}  // namespace Korvane::Core
