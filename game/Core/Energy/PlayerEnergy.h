#pragma once
// The player's energy for the running battle: refilled at each level start, regenerating, spent
// on placing units and topped up by kills.

#include <optional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Core/Energy/EnergyConfig.h"
#include "game/Misc/Timer.h"

namespace Korvane::Core {

class LevelDispatcher;

class PlayerEnergy : public Engine::Component {
public:
    /// Not owned; set by the scene assembly or by Init.
    const EnergyConfig* Config = nullptr;
    Engine::Ref<Korvane::Core::LevelDispatcher> LevelDispatcher;

    Engine::Event<> OnAmountUpdated;
    Engine::Event<> OnAmountTooLow;

    int MaxAmount() const { return _maxAmount; }
    int Amount() const { return _amount; }

    /// Spends `amount` when the pool holds that much; a negative amount is an argument error.
    bool TryConsume(int amount);
    /// Adds without an upper bound; a negative amount is an argument error.
    void Increase(int amount);
    /// Installs a configuration and refills at once.
    void Init(const EnergyConfig& config);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ResetAmount();
    void ReplenishOneEnergy();

    int _maxAmount = 0;
    int _amount = 0;
    std::optional<Misc::Timer> _regenTimer;
    Engine::EventToken _startedToken;
};

}  // namespace Korvane::Core
