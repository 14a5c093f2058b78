/*
 * Wires the button to one special spawn per level: a click passes through SpawnUnit to the spawner
 * and then disables the button, and the dispatcher's level-start event enables it again.
 */
#include "game/Visual/SpecialUnitScreenView.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Visual {

void SpecialUnitScreenView::Start() {
    if (!specialUnitSpawnButton || !unitSpawner || !levelDispatcher)
        throw Engine::SetupError("SpecialUnitScreenView: not set up");
    specialUnitSpawnButton->gameObject().SetActive(true);
    // This listener is not removed in OnDestroy, so it checks its reference before calling.
    specialUnitSpawnButton->OnClick.AddListener([self = Engine::Ref<SpecialUnitScreenView>(this)] {
        if (self) self->SpawnUnit();
    });
    _startedToken = levelDispatcher->OnLevelStarted.Add(
        [this](Core::LevelLocation&) { specialUnitSpawnButton->SetInteractable(true); });
}

// The level-start handler captures a bare this, so it must be removed before the component goes.
void SpecialUnitScreenView::OnDestroy() {
    if (auto* dispatcher = levelDispatcher.Get()) dispatcher->OnLevelStarted.Remove(_startedToken);
}

void SpecialUnitScreenView::SpawnUnit() {
    // A finished battle takes no more units.
    if (levelDispatcher->IsLevelFinished) return;
    Engine::Log::Info("spawn ninja");
    unitSpawner->SpawnSpecialUnit();
    specialUnitSpawnButton->SetInteractable(false);
}

}  // namespace Korvane::Visual
