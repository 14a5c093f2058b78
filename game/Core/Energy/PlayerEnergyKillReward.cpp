/*
 * Listens for unit deaths and pays energy into the player's pool for each enemy killed while that
 * pool is below its maximum, then shows a label if a template is set.
 */
#include "game/Core/Energy/PlayerEnergyKillReward.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneManager.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Core {

void PlayerEnergyKillReward::OnEnable() {
    _diedToken = UnitBehaviour::OnDied.Add(
        [this](UnitBehaviour& unit, bool bomb) { HandleUnitDeath(unit, bomb); });
}

void PlayerEnergyKillReward::OnDisable() {
    UnitBehaviour::OnDied.Remove(_diedToken);
}

void PlayerEnergyKillReward::HandleUnitDeath(UnitBehaviour& unit, bool) {
    if (unit.Team() != Team::Enemy) return;
    Korvane::Core::PlayerEnergy* energy = PlayerEnergy.Get();
    if (!energy) throw Engine::SetupError("PlayerEnergyKillReward: no PlayerEnergy");
    // A full pool earns neither energy nor label. Below the maximum the reward is not cut, so 29
    // of 30 plus 2 becomes 31.
    if (energy->Amount() >= energy->MaxAmount()) return;
    int reward = Reward * MULTIPLIER;
    energy->Increase(reward);
    Engine::GameObject* view = EnergyReceiveView.Get();
    if (!view) return;
    Engine::GameObject& label = Engine::Instantiate(*view, ViewLayer.Get());
    if (InitView) InitView(label, unit.Position() + glm::vec3(0, 0.5f, 0), reward);
}

}  // namespace Korvane::Core
