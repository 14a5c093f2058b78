/*
 * Sizes each level's enemy force, splits it into timed waves and declares the victory. A level
 * start runs PlanLevel, which stores the plan in fields and starts WaveSchedule; that routine
 * picks and announces a spawn point, waits, and has SpawnWave create the units there. HandleDeath
 * wins the level once _units is empty and _isSpawningInProgress is down, so code that touches
 * either one decides when a level can end. Config and the UnitFactory must be set before the first
 * level starts.
 */
#include "game/Core/Enemies/EnemySpawner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "game/Core/Enemies/EnemySpawnPoint.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Units/UnitBattleStatsConfig.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Misc/DelayedAction.h"

namespace Korvane::Core {

void EnemySpawner::OnEnable() {
    if (!LevelDispatcher) throw Engine::SetupError("EnemySpawner: no LevelDispatcher");
    // Both handlers capture this, so OnDisable has to remove them by their tokens.
    _startedToken = LevelDispatcher->OnLevelStarted.Add([this](LevelLocation& l) { PlanLevel(l); });
    _diedToken =
        UnitBehaviour::OnDied.Add([this](UnitBehaviour& u, bool bomb) { HandleDeath(u, bomb); });
}

void EnemySpawner::OnDisable() {
    // The dispatcher may already be gone at this point; OnDied belongs to the class and needs no
    // such test.
    if (auto* dispatcher = LevelDispatcher.Get()) dispatcher->OnLevelStarted.Remove(_startedToken);
    UnitBehaviour::OnDied.Remove(_diedToken);
}

void EnemySpawner::ExecuteAfterDelay(float delay, std::function<void()> action) {
    Misc::ExecuteAfterDelay(delay, std::move(action));
}

// With the default settings, level 6 after 5 wins and an energy maximum of 15 gives 15 x 1.5 x
// 1.1^5, about 36.2. At level 1 the exponent is 0 and the growth factor is 1.
float EnemySpawner::CalculatePower(int levelNumber, int winsInARow, int maxEnergy) const {
    return Config->EnergyMultiplier * static_cast<float>(maxEnergy) *
           (Config->WinsInARowMultiplier * static_cast<float>(winsInARow) + 1.0f) *
           std::pow(Config->EnergyProgression,
                    Config->LevelProgressionMultiplier * static_cast<float>(levelNumber - 1));
}

int EnemySpawner::CalculateUnitCount(int levelNumber, int winsInARow, int maxEnergy) const {
    const UnitBattleStatsConfig& stats = Unit->BattleConfig();
    // If one factor is infinite and the other 0, the product is NaN; the negated test below
    // catches that as well.
    float strength =
        stats.GetHealth(levelNumber, winsInARow) * stats.GetDamage(levelNumber, winsInARow);
    // A zero strength gives no units rather than an undefined conversion.
    if (!(strength > 0.0f)) return 0;
    // Infinite power over infinite strength is NaN, which fails the comparison below and so also
    // gets the maximum.
    float count = CalculatePower(levelNumber, winsInARow, maxEnergy) / strength;
    // Far up the levels the power outgrows a float (or outgrows the strength so far that the
    // field could not hold it): the level gets the most a field can take, never a hang.
    if (!(count < static_cast<float>(MAX_ENEMIES_PER_LEVEL))) return MAX_ENEMIES_PER_LEVEL;
    // The cast drops the fraction: 3.9 enemies become 3.
    return std::max(0, static_cast<int>(count));
}

int EnemySpawner::GetRandomWaveCount() const {
    const auto& weights = Config->WaveCountProbability;
    float total = 0.0f;
    for (float w : weights)
        total += w;
    if (weights.empty() || !(total > 0.0f))
        throw std::logic_error("EnemySpawner: WaveCountProbability is empty or sums to 0");
    float r = Engine::Random::Range(0.0f, total);
    // A draw equal to the total would lie below no sum and fall through to the last entry, even
    // one of weight 0.
    if (r >= total) r = std::nextafter(total, 0.0f);  // [0, T): the shared source includes T
    float sum = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (r < sum) return static_cast<int>(i) + 1;
    }
    return static_cast<int>(weights.size());
}

int EnemySpawner::GetEnemyLevel(int levelNumber) const {
    return Config->EnemyLevel(levelNumber);
}

// Level 7 gives 3. From level 9 on each call draws anew, so WaveSchedule stores the result for the
// whole level.
int EnemySpawner::GetSpecialUnitsIntendedCount(int levelNumber) {
    if (levelNumber <= 4) return 0;
    if (levelNumber <= 8) return levelNumber - 4;
    return Engine::Random::Range(2, 6);
}

void EnemySpawner::PlanLevel(LevelLocation& location) {
    // The references are tested before anything is changed, so a setup error leaves the previous
    // plan as it was.
    if (!Config) throw Engine::SetupError("EnemySpawner: no EnemySpawnerConfig");
    if (!_unitFactory) throw Engine::SetupError("EnemySpawner: no UnitFactory");
    if (!Unit || !PlayerEnergy) throw Engine::SetupError("EnemySpawner: missing a reference");
    _unitFactory->ClearAll();
    _spawnPoints = location.EnemySpawnPoints;
    _finishLine = location.FinishLine;
    // Raised before the old units are cleared and lowered after the last wave, so a gap between
    // waves with no enemy alive does not count as a win.
    _isSpawningInProgress = true;

    // Two different counts: the level number grows with the levels completed, while wins is the
    // current streak.
    int levelNumber = LevelDispatcher->TotalLevelsCompleted() + 1;
    int wins = LevelDispatcher->Level() - 1;
    int count = CalculateUnitCount(levelNumber, wins, PlayerEnergy->MaxAmount());
    int waves = GetRandomWaveCount();
    // Level number 7 comes as a single wave, whatever was drawn.
    if (LevelDispatcher->TotalLevelsCompleted() == 6) waves = 1;
    _wavesRemaining = waves;
    // Every wave brings at least one enemy: a level of empty waves could never be won.
    _unitsPerWave = std::max(1, count / waves);

    ClearUnits();
    // After a defeat the old schedule may still be running. Two at once would both count down
    // _wavesRemaining and spawn into the new level.
    if (_schedule) StopRoutine(_schedule);
    _schedule = StartRoutine(WaveSchedule());
}

void EnemySpawner::ClearUnits() {
    // Units already dead are not destroyed a second time, but their entries go too.
    for (auto& ref : _units)
        if (UnitBehaviour* unit = ref.Get(); unit && unit->IsAlive())
            Engine::Destroy(&unit->gameObject());
    _units.clear();
}

Engine::Routine EnemySpawner::WaveSchedule() {
    co_await Engine::WaitForSeconds{Config->FirstWaveDelay};
    int levelNumber = LevelDispatcher->TotalLevelsCompleted() + 1;
    unitsSpecialIntendedCount = GetSpecialUnitsIntendedCount(levelNumber);
    // Reset once per level and not per wave: the intended count is shared by all waves.
    specialUnitsInLevel = 0;
    Engine::Log::Info(Engine::Format("level: {0}, special units count: {1}",
                                     LevelDispatcher->Level(), unitsSpecialIntendedCount));
    Engine::Log::Info(
        Engine::Format("levels completed: {0}", LevelDispatcher->TotalLevelsCompleted()));
    while (_wavesRemaining > 0) {
        if (_spawnPoints.empty())
            throw Engine::SetupError("EnemySpawner: the location has no spawn points");
        // Kept in a field so that SpawnWave uses the very place that was announced.
        _nextSpawnPoint =
            _spawnPoints[Engine::Random::Range(0, static_cast<int>(_spawnPoints.size()))];
        // After a defeat the schedule runs on while Continue replaces the location: a point
        // that went with it announces nothing, as SpawnWave then creates nothing.
        if (EnemySpawnPoint* point = _nextSpawnPoint.Get())
            OnWaveWarning.Raise(point->transform().Position());
        // With delays of 3 and 6 seconds, the first warning comes at 3 s and its wave at 9 s; the
        // second warning follows at once and its wave comes at 15 s.
        co_await Engine::WaitForSeconds{Config->WaveInterval};
        SpawnWave();
        OnWaveSpawned.Raise();
        --_wavesRemaining;
    }
    // There is no wait between the last SpawnWave and this line, so later deaths in that wave can
    // win the level.
    _isSpawningInProgress = false;
    // Marks the routine as over, so the next PlanLevel does not try to stop it.
    _schedule = 0;
}

UnitBehaviour& EnemySpawner::ChooseSpecialUnit(int levelNumber) {
    // Special units are handed out first: at level 7 the first three created are axe units, and
    // the rest of the level is standard.
    if (levelNumber <= 4 || specialUnitsInLevel >= unitsSpecialIntendedCount) return *Unit;
    ++specialUnitsInLevel;
    if (levelNumber <= 10) return *AxeUnit;
    if (levelNumber == 11) return *ChainsawUnit;
    return Engine::Random::Value() < 0.5f ? *AxeUnit : *ChainsawUnit;
}

void EnemySpawner::SpawnWave() {
    EnemySpawnPoint* point = _nextSpawnPoint.Get();
    FinishLine* finishLine = _finishLine.Get();
    if (!point || !finishLine) return;  // the location went away (a new one was built meanwhile)
    int levelNumber = LevelDispatcher->TotalLevelsCompleted() + 1;
    int wins = LevelDispatcher->Level() - 1;
    glm::vec3 spawn = point->transform().Position();
    glm::vec3 goal = finishLine->transform().Position() -
                     DESTINATION_BEFORE_LINE * finishLine->transform().Forward();
    for (int i = 0; i < _unitsPerWave; ++i) {
        UnitBehaviour& unitTemplate = ChooseSpecialUnit(levelNumber);
        UnitBehaviour& unit = _unitFactory->Create(unitTemplate, spawn, Team::Enemy,
                                                   GetEnemyLevel(levelNumber), wins);
        unit.SetFinalDestination(goal);
        // HandleDeath counts the living enemies by this list; a unit left out of it would not hold
        // back the victory.
        _units.emplace_back(&unit);
    }
}

void EnemySpawner::HandleDeath(UnitBehaviour& unit, bool isKilledByBomb) {
    // Also drops units that left without dying (a scene reload), so they cannot block the win.
    std::erase_if(
        _units, [&](const Engine::Ref<UnitBehaviour>& ref) { return !ref || ref.Get() == &unit; });
    // The dead unit is removed above before this test, or the last enemy would block its own
    // victory. There is no team test, so any unit's death leads here.
    if (!_units.empty() || _isSpawningInProgress) return;
    if (LevelDispatcher->IsLevelFinished) return;
    // Set before the bomb delay, so another death during those two seconds does not start a second
    // victory.
    LevelDispatcher->IsLevelFinished = true;
    if (isKilledByBomb) {
        // Captures a Ref and not this, so the delayed action touches neither a spawner nor a
        // dispatcher that has gone. The member LevelDispatcher hides the class name here, hence
        // the full one.
        Engine::Ref<Korvane::Core::LevelDispatcher> dispatcher = LevelDispatcher;
        ExecuteAfterDelay(BOMB_VICTORY_DELAY, [dispatcher] {
            if (auto* d = dispatcher.Get()) d->FinishLevel(true);
        });
    } else {
        LevelDispatcher->FinishLevel(true);
    }
}

}  // namespace Korvane::Core
