#pragma once
// Plans and runs the enemy waves of every level and wins the level when the last enemy dies.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Core/Enemies/EnemySpawnerConfig.h"

namespace Korvane::Core {

class EnemySpawnPoint;
class FinishLine;
class LevelDispatcher;
class LevelLocation;
class PlayerEnergy;
class UnitBehaviour;
class UnitFactory;

class EnemySpawner : public Engine::Component {
public:
    enum class EnemyType { Standard = 0, Axe = 1, Chainsaw = 2, Random = 3 };
    static constexpr float BOMB_VICTORY_DELAY = 2.0f;
    static constexpr float DESTINATION_BEFORE_LINE = 3.0f;
    /// The most enemies one level plans, whatever the arithmetic gives far up the levels.
    static constexpr int MAX_ENEMIES_PER_LEVEL = 300;

    /// Not owned: configuration assets live for the whole run.
    const Korvane::EnemySpawnerConfig* Config = nullptr;
    Engine::Ref<Korvane::Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<Korvane::Core::PlayerEnergy> PlayerEnergy;
    Engine::Ref<UnitBehaviour> Unit;
    Engine::Ref<UnitBehaviour> AxeUnit;
    Engine::Ref<UnitBehaviour> ChainsawUnit;

    Engine::Event<const glm::vec3&> OnWaveWarning;
    Engine::Event<> OnWaveSpawned;

    void Init(UnitFactory& factory) { _unitFactory = &factory; }
    void Init(const Korvane::EnemySpawnerConfig& config) { Config = &config; }
    void ExecuteAfterDelay(float delay, std::function<void()> action);

    // Read by views and tests.
    bool IsSpawningInProgress() const { return _isSpawningInProgress; }
    int WavesRemaining() const { return _wavesRemaining; }
    int UnitsPerWave() const { return _unitsPerWave; }
    int SpecialUnitsIntendedCount() const { return unitsSpecialIntendedCount; }
    std::size_t LivingEnemies() const { return _units.size(); }

    // The planning arithmetic, for a level number L and wins in a row W.
    float CalculatePower(int levelNumber, int winsInARow, int maxEnergy) const;
    int CalculateUnitCount(int levelNumber, int winsInARow, int maxEnergy) const;
    int GetRandomWaveCount() const;
    int GetEnemyLevel(int levelNumber) const;
    static int GetSpecialUnitsIntendedCount(int levelNumber);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlanLevel(LevelLocation& location);
    Engine::Routine WaveSchedule();
    void SpawnWave();
    UnitBehaviour& ChooseSpecialUnit(int levelNumber);
    void ClearUnits();
    void HandleDeath(UnitBehaviour& unit, bool isKilledByBomb);

    std::vector<Engine::Ref<EnemySpawnPoint>> _spawnPoints;
    std::vector<Engine::Ref<UnitBehaviour>> _units;
    Engine::Ref<FinishLine> _finishLine;
    UnitFactory* _unitFactory = nullptr;
    bool _isSpawningInProgress = false;
    int _wavesRemaining = 0;
    int _unitsPerWave = 0;
    Engine::RoutineId _schedule = 0;
    Engine::Ref<EnemySpawnPoint> _nextSpawnPoint;
    int specialUnitsInLevel = 0;
    int unitsSpecialIntendedCount = 0;
    Engine::EventToken _startedToken;
    Engine::EventToken _diedToken;
};

}  // namespace Korvane::Core
