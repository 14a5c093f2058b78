/*
 * Drives the level flow in a scene held by LevelFixture: starting and finishing levels, choosing
 * and chaining locations, the finish line, the units' closing states, the camera and the stored
 * counters. Tests subscribe to the dispatcher's events or prepare the key-value store, call
 * Activate to build the first location, then step frames and check the outcome. The streak behind
 * Level and the total behind LevelNumber are separate counters, and they differ in when a stored
 * value takes effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Level/CameraMovement.h"
#include "game/Core/States/UnitStates.h"
#include "game/Core/States/UnitsGlobalState.h"
#include "support/LevelFixture.h"

using namespace Korvane::Core;

namespace {

// GoogleTest builds a new object of this class for each test, so the scene and dispatcher in f are
// not carried from one test to the next.
class Level : public ::testing::Test {
protected:
    Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Current(); }
    Testing::LevelFixture f;
};

}  // namespace

TEST_F(Level, FirstStartBuildsLevelOneAndEventsRunInOrder) {
    LevelDispatcher& d = f.Dispatcher();
    std::vector<std::string> log;
    // The handlers go in before Activate because the first location is spawned during it, and a
    // later subscriber would miss that entry.
    d.OnLevelSpawned.Add([&](LevelLocation& l) { log.push_back("spawned " + l.Owner().Name()); });
    d.OnLevelStarted.Add([&](LevelLocation&) { log.push_back("started"); });
    d.OnLevelFinished.Add([&](bool v) {
        // The state is read inside the callback, which pins the order: the finish event still sees
        // completed=0, and the registered event after it sees 1.
        log.push_back("finished " + std::to_string(v) +
                      " completed=" + std::to_string(d.TotalLevelsCompleted()) +
                      " tutorial=" + std::to_string(d.IsTutorialLevel()));
    });
    d.OnLevelFinishedRegistered.Add([&](bool) {
        log.push_back("registered completed=" + std::to_string(d.TotalLevelsCompleted()));
    });
    f.Activate();
    EXPECT_EQ(d.Level(), 1);
    EXPECT_EQ(d.TotalLevelsCompleted(), 0);
    EXPECT_TRUE(d.IsTutorialLevel());
    EXPECT_FALSE(d.IsLevelFinished);

    d.StartLevel();
    d.FinishLevel(true);
    EXPECT_TRUE(d.IsLevelFinished);
    EXPECT_EQ(d.Level(), 1);  // the streak is the result screens' business
    EXPECT_EQ(log, (std::vector<std::string>{"spawned City_0", "started",
                                             "finished 1 completed=0 tutorial=1",
                                             "registered completed=1"}));
}

TEST_F(Level, ADefeatEndsTutorialModeAndReplaysTheSameNumber) {
    LevelDispatcher& d = f.Dispatcher();
    f.Activate();
    d.StartLevel();
    d.FinishLevel(false);
    EXPECT_EQ(d.TotalLevelsLost(), 1);
    EXPECT_FALSE(d.IsTutorialLevel());
    EXPECT_EQ(d.LevelNumber(), 1);
    d.IncrementLevel();
    d.IncrementLevel();
    EXPECT_EQ(Store().GetInt("Level"), 3);
    d.SetFirstLevel();
    EXPECT_EQ(Store().GetInt("Level"), 1);
}

TEST_F(Level, LocationChoiceFollowsTheThirtyLevelCycleAndAnnouncesWorlds) {
    struct Case {
        int level;
        int keyBefore;
        const char* expectedPrefix;
        int keyAfter;
        int announcements;
    };
    // The key counts the worlds opened beyond the city. Levels repeat by 30, so 41 falls where 11
    // does and gives Winter. A world is announced and the key raised when it is the next to open:
    // level 11 with key 0 goes to 1, level 12 with key 1 changes nothing, and level 21 with key 0
    // gives Japan but neither announces nor stores it, as Winter was not opened first.
    const Case cases[] = {
        {1, 0, "City_0", 0, 0},
        {30, 0, "City_0", 0, 0},
        {31, 0, "City_0", 0, 0},
        {32, 0, "City_", 0, 0},
        {11, 0, "Winter_", 1, 1},
        {12, 1, "Winter_", 1, 0},
        {21, 1, "Japan_", 2, 1},
        {21, 0, "Japan_", 0, 0},
        {41, 2, "Winter_", 2, 0},
        // A stored value out of its range reads as nothing opened yet.
        {11, 7, "Winter_", 1, 1},
        {11, -1, "Winter_", 1, 1},
    };
    for (const Case& c : cases) {
        Store().SetInt(LevelLocationsConfig::openedLocationsSaveKey, c.keyBefore);
        int announcements = 0;
        auto token =
            f.config.OnNewWorldSpawned.Add([&](LocationType, bool show) { announcements += show; });
        LevelLocation& chosen = f.config.GetLevelLocation(c.level);
        // The handler holds a reference to a counter local to this pass, so it has to be removed
        // before the pass ends.
        f.config.OnNewWorldSpawned.Remove(token);
        EXPECT_EQ(chosen.Owner().Name().rfind(c.expectedPrefix, 0), 0u) << "level " << c.level;
        EXPECT_EQ(Store().GetInt(LevelLocationsConfig::openedLocationsSaveKey), c.keyAfter)
            << c.level;
        EXPECT_EQ(announcements, c.announcements) << c.level;
        EXPECT_EQ(f.config.CurrentLevel(), c.level);
    }
}

TEST_F(Level, LocationsChainEndToStartAndTheOldOneGoesThreeSecondsLater) {
    LevelDispatcher& d = f.Dispatcher();
    f.Activate();
    Engine::Ref<LevelLocation> first = d.CurrentLevel();
    EXPECT_EQ(first->Owner().Name(), "City_0");  // the copy bears the template's name
    d.CreateLevel();
    Engine::Ref<LevelLocation> second = d.CurrentLevel();
    EXPECT_EQ(second->transform().Position(), glm::vec3(0, 0, 40));
    // Sixty steps make one second. The second location is built at step 0 and the third at 60, so
    // the first must survive step 179 and be gone by 181, while the second, replaced at 60, goes
    // at about 240 and is checked at 241.
    f.Step(60);
    d.CreateLevel();
    EXPECT_EQ(d.CurrentLevel()->transform().Position(), glm::vec3(0, 0, 80));
    f.Step(119);
    EXPECT_TRUE(first);
    f.Step(2);
    EXPECT_FALSE(first);  // 3 s after the second was built
    EXPECT_TRUE(second);
    f.Step(60);
    EXPECT_FALSE(second);
}

TEST_F(Level, TheFinishLineLosesTheLevelToTheFirstEnemyOnly) {
    LevelDispatcher& d = f.Dispatcher();
    f.Activate();
    auto& stats = f.Stats();
    auto& enemy = f.Template<MeleeEnemy>("Enemy", stats);
    auto& player = f.Template<MeleePlayer>("Player", stats);
    enemy.gameObject().AddComponent<Engine::BoxCollider>().SetSize({1, 2, 1});
    player.gameObject().AddComponent<Engine::BoxCollider>().SetSize({1, 2, 1});
    int defeats = 0;
    d.OnLevelFinished.Add([&](bool v) { defeats += !v; });
    glm::vec3 line = d.CurrentLevel()->FinishLine->transform().Position();

    f.Spawn(enemy, line, Team::Enemy);  // before the start: the trigger is off
    f.Step(2);
    EXPECT_EQ(defeats, 0);
    d.StartLevel();
    f.Spawn(player, line + glm::vec3(2, 0, 0), Team::Player);
    f.Spawn(enemy, line + glm::vec3(-2, 0, 0), Team::Enemy);
    f.Step(2);
    EXPECT_EQ(defeats, 1);
    f.Spawn(enemy, line + glm::vec3(-4, 0, 0), Team::Enemy);
    f.Step(2);
    EXPECT_EQ(defeats, 1);  // disarmed until the next start

    // Enemies cleared at the next start are still in the frame when the line re-arms: they
    // must not lose the new level.
    d.StartLevel();
    f.factory->ClearAll();
    f.Step(2);
    EXPECT_EQ(defeats, 1);
}

TEST_F(Level, AtTheEndEveryUnitTakesItsSidesFinalState) {
    LevelDispatcher& d = f.Dispatcher();
    f.Activate();
    Engine::GameObject& object = f.Scene().CreateGameObject("GlobalState");
    // The object stays inactive until the dispatcher and factory are set, so the component does
    // not become active half wired.
    object.SetActive(false);
    auto& global = object.AddComponent<UnitsGlobalState>();
    global.LevelDispatcher = &d;
    global.Init(*f.factory);
    object.SetActive(true);
    auto& stats = f.Stats();
    UnitBehaviour& player = f.Spawn(f.Template<MeleePlayer>("P", stats), {0, 0, 0}, Team::Player);
    UnitBehaviour& wall =
        f.Spawn(f.Template<Barricade>("B", stats, UnitType::Barricade), {2, 0, 0}, Team::Player);
    UnitBehaviour& enemy = f.Spawn(f.Template<MeleeEnemy>("E", stats), {0, 0, 8}, Team::Enemy);
    f.Step();
    d.StartLevel();
    d.FinishLevel(true);
    EXPECT_NE(dynamic_cast<VictoryState*>(player.CurrentState()), nullptr);
    EXPECT_NE(dynamic_cast<VictoryState*>(wall.CurrentState()), nullptr);
    EXPECT_NE(dynamic_cast<DefeatState*>(enemy.CurrentState()), nullptr);
    // In their closing poses they stand where they are, no longer steered by the crowd.
    for (UnitBehaviour* unit : {&player, &wall, &enemy})
        EXPECT_TRUE(unit->Agent()->Held()) << unit->gameObject().Name();
    const glm::vec3 stand = enemy.Position();
    f.Step(30);
    EXPECT_EQ(enemy.Position(), stand);
    d.FinishLevel(false);
    EXPECT_NE(dynamic_cast<DefeatState*>(player.CurrentState()), nullptr);
    EXPECT_NE(dynamic_cast<VictoryState*>(enemy.CurrentState()), nullptr);
}

TEST_F(Level, TheCameraKeepsItsHeightAndLooksAtTheNewPoint) {
    Engine::GameObject& object = f.Scene().CreateGameObject("Camera");
    object.SetActive(false);
    object.GetTransform().SetPosition({3, 20, -7});
    object.GetTransform().SetEulerAngles({60, 0, 0});
    auto& camera = object.AddComponent<CameraMovement>();
    camera.LevelDispatcher = &f.Dispatcher();
    object.SetActive(true);
    // The camera is 20 high and pitched 60 degrees, so the goal lies 20 x 0.5 = 10 behind the
    // point: z = 40 - 10 = 30. The x comes from the point, not from the camera's own 3.
    glm::vec3 goal = camera.GoalFor({0, 0, 40});
    EXPECT_FLOAT_EQ(goal.y, 20.0f);
    EXPECT_NEAR(goal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(goal.z, 40.0f - 20.0f * 0.5f, 1e-3f);  // back by h x cos(60)
    f.Activate();  // the first location is spawned: the camera glides there over 2 s
    // Two seconds are 120 frames; the extra one makes sure the glide has ended.
    f.Step(121);
    glm::vec3 target = f.Dispatcher().CurrentLevel()->CameraTargetPoint->transform().Position();
    glm::vec3 expected = camera.GoalFor(target);
    EXPECT_NEAR(object.GetTransform().Position().z, expected.z, 1e-3f);
}

// A stored counter out of its range would lock the game (no enemy ever comes, or a plan too
// large to finish): it reads as absent instead, and the counters stop at the top.
TEST(LevelCounters, StoredOutOfRangeReadAsTheirDefaults) {
    // Each counter is judged on its own: with 502 and 501 stored, the first two fall back to 1 and
    // 0 while the 2 losses are kept. The last row holds the highest accepted values, 501 for the
    // level and 500 for completed levels.
    const struct {
        int level, completed, lost;
        int expectLevel, expectCompleted, expectLost;
    } cases[] = {
        {-7, 3, 1, 1, 3, 1},    {1000000, -3, 0, 1, 0, 0},      {4, 2000000000, -1, 4, 0, 0},
        {502, 501, 2, 1, 0, 2}, {501, 500, 500, 501, 500, 500},
    };
    for (const auto& c : cases) {
        Testing::LevelFixture fixture;
        auto& store = Engine::KeyValueStore::Current();
        // The values must be in the store before Activate, because the streak is read when the
        // dispatcher comes to life.
        store.SetInt(LevelDispatcher::LEVEL_KEY, c.level);
        store.SetInt(LevelDispatcher::TOTAL_COMPLETED_KEY, c.completed);
        store.SetInt(LevelDispatcher::TOTAL_LOST_KEY, c.lost);
        LevelDispatcher& d = fixture.Dispatcher();
        fixture.Activate();
        EXPECT_EQ(d.Level(), c.expectLevel) << c.level;
        EXPECT_EQ(d.TotalLevelsCompleted(), c.expectCompleted) << c.completed;
        EXPECT_EQ(d.TotalLevelsLost(), c.expectLost) << c.lost;
        EXPECT_EQ(d.LevelNumber(), c.expectCompleted + 1);
    }
}

TEST_F(Level, CountersStopAtTheTopOfTheirRange) {
    LevelDispatcher& d = f.Dispatcher();
    f.Activate();
    // The total is looked up in the store when needed, so this write takes effect although the
    // dispatcher is already active; the streak written next does not.
    Store().SetInt(LevelDispatcher::TOTAL_COMPLETED_KEY, LevelDispatcher::TOTAL_LEVELS_RANGE.max);
    Store().SetInt(LevelDispatcher::LEVEL_KEY, LevelDispatcher::LEVEL_RANGE.max);
    d.StartLevel();
    d.FinishLevel(true);
    d.IncrementLevel();  // the streak was read at creation: 1 + 1
    EXPECT_EQ(d.TotalLevelsCompleted(), LevelDispatcher::TOTAL_LEVELS_RANGE.max);
    // The streak stands at 2 here, so this many steps would carry it to max + 2 without the stop.
    for (int i = 0; i < LevelDispatcher::LEVEL_RANGE.max; ++i)
        d.IncrementLevel();
    EXPECT_EQ(d.Level(), LevelDispatcher::LEVEL_RANGE.max);
    EXPECT_EQ(Store().GetInt(LevelDispatcher::LEVEL_KEY), LevelDispatcher::LEVEL_RANGE.max);
}
