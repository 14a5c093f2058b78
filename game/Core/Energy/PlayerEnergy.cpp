/*
 * Holds the energy pool of the battle, whose maximum follows the streak level. Each level start
 * recomputes the maximum and refills the pool; between starts a timer adds single points, while
 * other systems spend and add through TryConsume and Increase. A configuration must be present
 * when the component is enabled, because enabling already refills.
 */
#include "game/Core/Energy/PlayerEnergy.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/time/Time.h"
#include "game/Core/Level/LevelDispatcher.h"

namespace Korvane::Core {

void PlayerEnergy::OnEnable() {
    if (!LevelDispatcher) throw Engine::SetupError("PlayerEnergy: no LevelDispatcher");
    _startedToken = LevelDispatcher->OnLevelStarted.Add([this](LevelLocation&) { ResetAmount(); });
    ResetAmount();
}

void PlayerEnergy::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get()) dispatcher->OnLevelStarted.Remove(_startedToken);
}

// Regen is read once: the timer is made at first activation and never replaced.
void PlayerEnergy::Start() {
    // The interval is the inverse of the rate: a Regen of 0.5 adds one point every 2 seconds.
    if (Config && Config->Regen > 0.0f)
        _regenTimer.emplace(1.0f / Config->Regen, true, [this] { ReplenishOneEnergy(); });
}

void PlayerEnergy::Update() {
    if (_regenTimer) _regenTimer->Tick(Engine::Time::DeltaTime());
}

void PlayerEnergy::Init(const EnergyConfig& config) {
    Config = &config;
    ResetAmount();
}

void PlayerEnergy::ResetAmount() {
    if (!Config) throw Engine::SetupError("PlayerEnergy: no EnergyConfig");
    if (!LevelDispatcher) throw Engine::SetupError("PlayerEnergy: no LevelDispatcher");
    // With a base of 10, a step of 1 and a limit of 30, streak level 5 gives 14, and the limit
    // holds from level 21 on.
    _maxAmount = std::min(Config->Limit, Config->BaseAmount + Config->IncreasePerLevel *
                                                                  (LevelDispatcher->Level() - 1));
    _amount = _maxAmount;
    OnAmountUpdated.Raise();
}

void PlayerEnergy::ReplenishOneEnergy() {
    // Increase may lift the pool above the maximum; regeneration then pauses until spending brings
    // it below again.
    if (_amount >= _maxAmount) return;
    ++_amount;
    OnAmountUpdated.Raise();
}

bool PlayerEnergy::TryConsume(int amount) {
    if (amount < 0) throw Engine::ArgumentError("PlayerEnergy::TryConsume: negative amount");
    if (_amount < amount) {
        OnAmountTooLow.Raise();
        return false;
    }
    _amount -= amount;
    OnAmountUpdated.Raise();
    return true;
}

void PlayerEnergy::Increase(int amount) {
    if (amount < 0) throw Engine::ArgumentError("PlayerEnergy::Increase: negative amount");
    _amount += amount;
    OnAmountUpdated.Raise();
}

}  // namespace Korvane::Core
