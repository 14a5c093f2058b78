#pragma once
// The bomb strike: its price, its fall from the sky just beyond the finish line and the explosion
// that kills every unit on the field, of both teams.

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/Core/Bomb/BombConfig.h"

namespace Korvane::Core {

class LevelDispatcher;
class LevelLocation;
class PlayerWallet;
class UnitFactory;

class BombService : public Engine::Component {
public:
    /// Seconds of game time from release to impact.
    static constexpr float FLIGHT_DURATION = 1.5f;
    /// World units beyond the finish line (+z) where the bomb falls, and its heights.
    static constexpr float FORWARD_OFFSET = 4.0f;
    static constexpr float RELEASE_HEIGHT = 6.0f;
    static constexpr float IMPACT_HEIGHT = 1.0f;
    /// Game seconds an explosion's copy stays before it is removed.
    static constexpr float EXPLOSION_LIFETIME = 4.0f;

    Engine::Ref<PlayerWallet> playerWallet;
    /// Not owned: configuration assets live for the whole run.
    const Korvane::BombConfig* bombConfig = nullptr;
    /// The falling bomb; every copy takes its rotation.
    Engine::Ref<Engine::GameObject> BombTemplate;
    /// Copied and played where the bomb lands.
    Engine::Ref<Engine::GameObject> ExplosionEffect;
    Engine::Ref<Korvane::Core::LevelDispatcher> levelDispatcher;

    Engine::Event<> OnBombSpawned;

    /// Stores the registry and follows every new level's finish line for the rest of its life.
    void Init(UnitFactory& factory);
    float BombCost() const;
    bool IsAbleToBuy() const;
    /// Spends the price if the wallet holds it; the outcome is not passed on.
    void TryBuyBomb();
    /// Releases a bomb: no price or once-per-level check here.
    void SpawnBomb();
    /// A bomb may still fall in this level: it is running (its end not yet decided) and none
    /// has been released since it started. Whoever hands out bombs asks this first.
    bool IsAvailableThisLevel() const;
    /// The explosion at `worldPosition`: the effect, then every registered unit dies as by the
    /// bomb.
    void Explode(const glm::vec3& worldPosition);
    void FreezeForPopup(bool state);

    UnitFactory* Factory() const { return _unitFactory; }
    const glm::vec3& BombSpawnPosition() const { return bombSpawnPosition; }
    const glm::vec3& BombEndFlightPosition() const { return bombEndFlightPosition; }

protected:
    void OnDestroy() override;

private:
    void PlaceFlightPath(LevelLocation& location);
    const Korvane::BombConfig& Config() const;

    UnitFactory* _unitFactory = nullptr;
    glm::vec3 bombSpawnPosition{0.0f};
    glm::vec3 bombEndFlightPosition{0.0f};
    bool _releasedThisLevel = false;
    Engine::EventToken _spawnedToken, _startedToken;
};

}  // namespace Korvane::Core
