#include "game/Core/States/UnitsGlobalState.h"

#include "engine/core/Errors.h"
#include "engine/nav/NavAgent.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/States/UnitStates.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitFactory.h"

namespace Korvane::Core {

void UnitsGlobalState::OnEnable() {
    if (!LevelDispatcher) throw Engine::SetupError("UnitsGlobalState: no LevelDispatcher");
    _finishedToken =
        LevelDispatcher->OnLevelFinished.Add([this](bool v) { HandleLevelFinished(v); });
}

void UnitsGlobalState::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get())
        dispatcher->OnLevelFinished.Remove(_finishedToken);
}

void UnitsGlobalState::HandleLevelFinished(bool isVictory) {
    if (!_factory) return;
    auto finalState = [](UnitBehaviour& unit, bool won) -> std::shared_ptr<IUnitState> {
        if (won) return std::make_shared<VictoryState>(unit);
        return std::make_shared<DefeatState>(unit);
    };
    for (UnitBehaviour* unit : _factory->Units())
        if (unit->Team() == Team::Player) unit->SetState(finalState(*unit, isVictory));
    for (UnitBehaviour* unit : _factory->Units())
        if (unit->Team() == Team::Enemy) unit->SetState(finalState(*unit, !isVictory));
    // The final states never move a unit again: held, the crowd of statues is no longer
    // steered and nudged apart every frame until the next level clears it.
    for (UnitBehaviour* unit : _factory->Units())
        if (Engine::NavAgent* agent = unit->Agent()) agent->SetHeld(true);
}

}  // namespace Korvane::Core
