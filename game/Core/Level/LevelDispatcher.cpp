/*
 * Takes a level through creation, start and finish, raising events around each step so that other
 * components can react. Awake fetches the factory that Start needs to create the first level.
 * Progress lives in the key-value store: the count of completed levels decides which level is
 * built next, while the streak level changes only through IncrementLevel and SetFirstLevel, so
 * finishing a level leaves it as it was.
 */
#include "game/Core/Level/LevelDispatcher.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Level/LevelFactory.h"
#include "game/Core/Obstacles/ObstacleSpawnZone.h"

namespace Korvane::Core {
namespace {

Engine::KeyValueStore& Store() {
    return Engine::KeyValueStore::Current();
}

}  // namespace

void LevelDispatcher::Awake() {
    _levelFactory = GetComponent<LevelFactory>();
    if (!_levelFactory) throw Engine::SetupError("LevelDispatcher: no LevelFactory on its object");
    _level = Store().GetInt(LEVEL_KEY, 1, LEVEL_RANGE);
}

// Every component has been created and enabled by now, so all see the first OnLevelSpawned.
void LevelDispatcher::Start() {
    CreateLevel();
}

int LevelDispatcher::TotalLevelsCompleted() const {
    return Store().GetInt(TOTAL_COMPLETED_KEY, 0, TOTAL_LEVELS_RANGE);
}
int LevelDispatcher::TotalLevelsLost() const {
    return Store().GetInt(TOTAL_LOST_KEY, 0, TOTAL_LEVELS_RANGE);
}

void LevelDispatcher::CreateLevel() {
    OnLevelCreating.Raise();
    Engine::Log::Info(
        Engine::Format("[LevelDispatcher] total completed: {0}", TotalLevelsCompleted()));
    // The level number comes from the completed total, not from the streak: after 4 victories
    // level 5 is built, and a defeat builds 5 again.
    LevelLocation& location = _levelFactory->CreateLevel(TotalLevelsCompleted() + 1);
    Engine::StartupTrace::Mark("location and navmesh");
    _currentLevel = &location;
    Engine::Log::Info(Engine::Format("current Level: {0}", location.ToString()));
    if (!location.FinishLine)
        throw Engine::SetupError("LevelDispatcher: location has no finish line");
    location.FinishLine->Init(*this);
    if (!location.ObstacleSpawnZone)
        throw Engine::SetupError("LevelDispatcher: location has no obstacle zone");
    location.ObstacleSpawnZone->Init(*this);
    OnLevelSpawned.Raise(location);
}

// OnLevelStarting is raised while IsLevelFinished still holds its previous value. If the location
// is gone the level still counts as running, but OnLevelStarted is not raised.
void LevelDispatcher::StartLevel() {
    OnLevelStarting.Raise();
    IsLevelFinished = false;
    _hasStarted = true;
    if (LevelLocation* location = _currentLevel.Get()) OnLevelStarted.Raise(*location);
}

// Listeners of OnLevelFinished still read the old totals; those of OnLevelFinishedRegistered read
// the new ones.
void LevelDispatcher::FinishLevel(bool isVictory) {
    IsLevelFinished = true;
    OnLevelFinished.Raise(isVictory);
    // The counters stop at the top of their range rather than wrap into what reads as damage.
    if (isVictory)
        Store().SetInt(TOTAL_COMPLETED_KEY,
                       std::min(TotalLevelsCompleted() + 1, TOTAL_LEVELS_RANGE.max));
    else
        Store().SetInt(TOTAL_LOST_KEY, std::min(TotalLevelsLost() + 1, TOTAL_LEVELS_RANGE.max));
    OnLevelFinishedRegistered.Raise(isVictory);
}

void LevelDispatcher::SetFirstLevel() {
    SetLevel(1);
}
void LevelDispatcher::IncrementLevel() {
    SetLevel(_level + 1);
}

void LevelDispatcher::SetLevel(int level) {
    // Clamping before saving keeps the stored value readable, as one outside the range would load
    // as 1.
    _level = std::clamp(level, LEVEL_RANGE.min, LEVEL_RANGE.max);
    Store().SetInt(LEVEL_KEY, _level);
}

void LevelDispatcher::InvokeOnLevelFinishWindowClosed() {
    OnLevelFinishWindowClosed.Raise();
}

}  // namespace Korvane::Core
