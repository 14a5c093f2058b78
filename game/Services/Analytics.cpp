/*
 * Follows the level events of the dispatcher and turns each start and finish into a progression
 * event for the sink and a line in the log. Awake settles which component is the live one and
 * opens its sink, then Start wires it unless Init has already done so. The level's name is made at
 * the start and kept for the finish, and Update adds up play time only between the two.
 */
#include "game/Services/Analytics.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Level/LevelLocation.h"

namespace _3::Scripts::Services {

Analytics* Analytics::Instance() {
    return _instance.Get();
}

void Analytics::Awake() {
    // The oldest component wins: a later one removes its own object.
    if (Analytics* older = _instance.Get(); older && older != this) {
        // The flag makes Start and Init do nothing on this component, so a duplicate cannot report
        // levels a second time; it returns before opening a sink.
        _isDuplicate = true;
        Engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
    _sink.emplace(Engine::Runtime::Current().Data());
}

void Analytics::OnDestroy() {
    // A duplicate is not the registered component, so its removal leaves the live handle in place.
    if (_instance.Get() == this) _instance.Reset();
}

void Analytics::Wire(std::function<int()> totalLevelsCompleted) {
    // Init calls this before adding its handlers, so a missing counter throws while both events
    // are still untouched.
    if (!totalLevelsCompleted)
        throw Engine::SetupError("Analytics.Init: the level counter is not set");
    _totalLevelsCompleted = std::move(totalLevelsCompleted);
}

void Analytics::Start() {
    // A set counter doubles as the sign that the component is already wired; without this test the
    // handlers would be added twice.
    if (_isDuplicate || _totalLevelsCompleted) return;
    Engine::Ref<Korvane::Core::LevelDispatcher> dispatcher = LevelDispatcher;
    if (!dispatcher) {
        Engine::Log::Warning("[Analytics] no LevelDispatcher: levels are not reported");
        return;
    }
    Init(
        dispatcher->OnLevelStarted, [](Korvane::Core::LevelLocation& l) { return l.Id; },
        dispatcher->OnLevelFinished,
        [dispatcher] { return dispatcher ? dispatcher->TotalLevelsCompleted() : 0; });
}

void Analytics::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(LevelDispatcher);
}

void Analytics::Update() {
    if (_hasLevelStarted) _levelDuration += Engine::Time::DeltaTime();
}

// Positions count from 1: with 4 levels completed, the position is 5.
std::uint32_t Analytics::Position() const {
    int completed = _totalLevelsCompleted ? _totalLevelsCompleted() : 0;
    return static_cast<std::uint32_t>(completed + 1);
}

void Analytics::HandleLevelStart(int locationId) {
    std::uint32_t position = Position();
    // Location 3 with 4 completed levels is reported as Level_3_5. The scores are passed as 0.
    LevelStartEventAction(Engine::Format(LEVEL_NAME_FORMAT, locationId, position), position, 0, 0);
}

void Analytics::HandleLevelFinish(bool isVictory) {
    LevelEndEventAction(isVictory, Position(), 0, 0);
}

void Analytics::LevelStartEventAction(const std::string& levelName, std::uint32_t levelPosition,
                                      std::uint32_t levelScore, std::uint32_t totalScore) {
    _hasLevelStarted = true;
    if (_sink)
        _sink->AddProgressionEvent(ProgressionStatus::Start,
                                   {levelName, std::to_string(levelPosition)});
    // Kept because the finish event brings only the result, and the end report must carry the same
    // name.
    _levelName = levelName;
    Engine::Log::Info(Engine::Format("[Analytics] Level Start: {0} {1} {2} {3}", levelName,
                                     levelPosition, levelScore, totalScore));
}

void Analytics::LevelEndEventAction(bool isVictory, std::uint32_t levelPosition,
                                    std::uint32_t levelScore, std::uint32_t totalScore) {
    // Stops the clock in Update, so time spent between levels is not counted.
    _hasLevelStarted = false;
    // Whole seconds, rounded down: 12.9 is reported as 12.
    int seconds = static_cast<int>(std::floor(_levelDuration));
    if (_sink)
        _sink->AddProgressionEvent(
            isVictory ? ProgressionStatus::Complete : ProgressionStatus::Fail,
            {_levelName, std::to_string(levelPosition), std::to_string(seconds)}, 1);
    int result = isVictory ? VICTORY_LEVEL_RESULT : DEFEAT_LEVEL_RESULT;
    Engine::Log::Info(Engine::Format("[Analytics] Level End: {0} {1} {2}  {3} {4} {5}", _levelName,
                                     levelPosition, seconds, result, levelScore, totalScore));
}

}  // namespace _3::Scripts::Services
