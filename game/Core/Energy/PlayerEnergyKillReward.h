#pragma once
// Tops up the player's energy for every enemy killed, with a floating label at the kill.

#include <glm/vec3.hpp>

#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane::Core {

class PlayerEnergy;
class UnitBehaviour;

class PlayerEnergyKillReward : public Engine::Component {
public:
    static constexpr int MULTIPLIER = 2;

    int Reward = 1;
    Engine::Ref<Korvane::Core::PlayerEnergy> PlayerEnergy;
    /// Template of the floating label; its component with Init(worldPosition, reward) is found
    /// through the hook below. Optional: without one no label is made.
    Engine::Ref<Engine::GameObject> EnergyReceiveView;
    Engine::Ref<Engine::GameObject> ViewLayer;
    /// Initialises a copied label (set by the scene assembly alongside the template).
    std::function<void(Engine::GameObject& label, const glm::vec3& worldPosition, int reward)>
        InitView;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleUnitDeath(UnitBehaviour& unit, bool isKilledByBomb);
    Engine::EventToken _diedToken;
};

}  // namespace Korvane::Core
