#pragma once
// Owns the level lifecycle: creates, starts and finishes levels, keeps the progress counters and
// announces each step.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Level/LevelLocation.h"

namespace Korvane::Core {

class LevelFactory;

class LevelDispatcher : public Engine::Component {
public:
    /// Before anything of a level is built or started (replays record and restore from here).
    Engine::Event<> OnLevelCreating;
    Engine::Event<> OnLevelStarting;
    Engine::Event<LevelLocation&> OnLevelStarted;
    Engine::Event<LevelLocation&> OnLevelSpawned;
    Engine::Event<bool> OnLevelFinished;
    Engine::Event<bool> OnLevelFinishedRegistered;
    Engine::Event<> OnLevelFinishWindowClosed;
    bool IsLevelFinished = false;

    static constexpr const char* LEVEL_KEY = "Level";
    static constexpr const char* TOTAL_COMPLETED_KEY = "TotalLevelsCompleted";
    static constexpr const char* TOTAL_LOST_KEY = "TotalLevelsLost";
    /// The stored counters' ranges: far beyond any real play, and small enough that a level's
    /// rewards stay finite numbers. A streak cannot pass the victories. Anything else reads as
    /// its default; the counters stop at the top.
    static constexpr Engine::IntRange TOTAL_LEVELS_RANGE{0, 500};
    static constexpr Engine::IntRange LEVEL_RANGE{1, TOTAL_LEVELS_RANGE.max + 1};

    /// Builds the location of level TotalLevelsCompleted + 1 and raises OnLevelSpawned.
    void CreateLevel();
    /// IsLevelFinished := false, then OnLevelStarted with the current location.
    void StartLevel();
    /// OnLevelFinished, then the counters, then OnLevelFinishedRegistered.
    void FinishLevel(bool isVictory);
    void SetFirstLevel();
    void IncrementLevel();
    void InvokeOnLevelFinishWindowClosed();

    /// The streak level: 1 at first start and after every defeat, one more per victory.
    int Level() const { return _level; }
    int TotalLevelsCompleted() const;
    int TotalLevelsLost() const;
    /// True while no level has ever been lost.
    bool IsTutorialLevel() const { return TotalLevelsLost() == 0; }
    /// The number of the level being played or about to be played.
    int LevelNumber() const { return TotalLevelsCompleted() + 1; }
    LevelLocation* CurrentLevel() const { return _currentLevel.Get(); }
    /// True from StartLevel until the level's end has been decided.
    bool IsLevelRunning() const { return _hasStarted && !IsLevelFinished; }

protected:
    void Awake() override;
    void Start() override;

private:
    void SetLevel(int level);

    int _level = 1;
    bool _hasStarted = false;
    Engine::Ref<LevelFactory> _levelFactory;
    Engine::Ref<LevelLocation> _currentLevel;
};

}  // namespace Korvane::Core
