/*
 * Drops a bomb down a vertical path beyond the finish line and, when it lands, kills the units
 * through the factory. Init has to run first, with levelDispatcher already set: from then on a
 * spawned level places the path and a started level clears the released flag. SpawnBomb sets that
 * flag and starts a tween whose completion calls Explode. Availability, affordability, payment and
 * release are separate calls that do not check one another, so the caller has to put them in
 * order.
 */
#include "game/Core/Bomb/BombService.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Core/Wallet/PlayerWallet.h"

namespace Korvane::Core {

void BombService::Init(UnitFactory& factory) {
    _unitFactory = &factory;
    if (!levelDispatcher) throw Engine::SetupError("BombService: no LevelDispatcher");
    // Kept for the service's whole life: the path is set when a level is created.
    _spawnedToken = levelDispatcher->OnLevelSpawned.Add(
        [this](LevelLocation& location) { PlaceFlightPath(location); });
    // Clearing the flag when a level starts is what makes a bomb available again;
    // IsAvailableThisLevel reads it.
    _startedToken =
        levelDispatcher->OnLevelStarted.Add([this](LevelLocation&) { _releasedThisLevel = false; });
}

// Both handlers capture this, so they must not outlive the service. Get gives null when the
// dispatcher went first, and then there is nothing to remove them from.
void BombService::OnDestroy() {
    if (auto* dispatcher = levelDispatcher.Get()) {
        dispatcher->OnLevelSpawned.Remove(_spawnedToken);
        dispatcher->OnLevelStarted.Remove(_startedToken);
    }
}

bool BombService::IsAvailableThisLevel() const {
    return !_releasedThisLevel && levelDispatcher && !levelDispatcher->IsLevelFinished;
}

void BombService::PlaceFlightPath(LevelLocation& location) {
    if (!location.FinishLine)
        throw Engine::SetupError("BombService: the location has no finish line");
    glm::vec3 finish = location.FinishLine->transform().Position();
    const glm::vec3 forward{0, 0, 1}, up{0, 1, 0};
    // Only the height differs between the two points: a finish line at (0, 0, 50) gives a release
    // at (0, 6, 54) and an impact at (0, 1, 54).
    bombSpawnPosition = finish + FORWARD_OFFSET * forward + RELEASE_HEIGHT * up;
    bombEndFlightPosition = finish + FORWARD_OFFSET * forward + IMPACT_HEIGHT * up;
}

const Korvane::BombConfig& BombService::Config() const {
    if (!bombConfig) throw Engine::SetupError("BombService: no BombConfig");
    return *bombConfig;
}

float BombService::BombCost() const {
    return Config().BombCost;
}

bool BombService::IsAbleToBuy() const {
    if (!playerWallet) throw Engine::SetupError("BombService: no PlayerWallet");
    return playerWallet->HasEnough(Currencies::Hard, BombCost());
}

void BombService::TryBuyBomb() {
    if (!playerWallet) throw Engine::SetupError("BombService: no PlayerWallet");
    playerWallet->TrySpend(Currencies::Hard, BombCost());
}

void BombService::SpawnBomb() {
    Engine::GameObject* bombTemplate = BombTemplate.Get();
    if (!bombTemplate) throw Engine::SetupError("BombService: no bomb template");
    glm::vec3 angles = bombTemplate->GetTransform().LocalEulerAngles();
    // Rounded first, so a rounding crumb never reads as "-0.00".
    auto shown = [](float degrees) {
        // -0.001 rounds to -0.0, and adding 0.0 turns that into plain 0.0, which prints without
        // the sign.
        return std::round(static_cast<double>(degrees) * 100.0) / 100.0 + 0.0;
    };
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", shown(angles.x), shown(angles.y),
                  shown(angles.z));
    Engine::Log::Info(Engine::Format("bomb rotation: {0}", text));
    // Set before the event, so a listener that asks IsAvailableThisLevel already gets false.
    _releasedThisLevel = true;
    OnBombSpawned.Raise();

    Engine::GameObject& bomb = Engine::Instantiate(*bombTemplate, bombSpawnPosition,
                                                   bombTemplate->GetTransform().LocalRotation());
    Engine::Ref<Engine::GameObject> bombRef = &bomb;
    Engine::Ref<BombService> self = this;
    // A falling body: slow at first, fastest at impact.
    Engine::Tweens::Move(bomb.GetTransform(), bombEndFlightPosition, FLIGHT_DURATION)
        .SetEase(Engine::Ease::InCubic)
        .OnComplete([bombRef, self] {
            Engine::GameObject* falling = bombRef.Get();
            // If the bomb is already gone, nothing explodes and no unit dies.
            if (!falling) return;
            Engine::Destroy(falling);
            glm::vec3 impact = falling->GetTransform().Position();
            if (self) self->Explode(impact);
        });
    const Korvane::BombConfig& config = Config();
    // With the default delay of 1.4 s the sound starts 0.1 s before the 1.5 s fall ends.
    Audio::SoundManager::Play(config.BombExplosionSound, config.BombExplosionSoundDelay, false);
}

void BombService::Explode(const glm::vec3& worldPosition) {
    Engine::Log::Info("explode");
    // The effect is optional: without a template the units still die.
    if (Engine::GameObject* effectTemplate = ExplosionEffect.Get()) {
        Engine::GameObject& effect =
            Engine::Instantiate(*effectTemplate, worldPosition, glm::quat(1, 0, 0, 0));
        // A copy that plays on waking is already going.
        if (auto* particles = effect.GetComponentInChildren<Engine::ParticleEffect>())
            if (!particles->IsEmitting()) particles->Play();
        Engine::Destroy(effect, EXPLOSION_LIFETIME);
    }
    if (!_unitFactory) throw Engine::SetupError("BombService: Init has not run");
    _unitFactory->KillAllUnits();
}

void BombService::FreezeForPopup(bool state) {
    if (_unitFactory) _unitFactory->FreezeAll(state);
}

}  // namespace Korvane::Core
