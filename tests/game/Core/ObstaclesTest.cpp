/*
 * Tests obstacles from their authored data to their effect on units: how many a location gets, how
 * they carve the navigation mesh, what happens when two touch, how a walker goes round one, which
 * config entries are refused and which world's obstacles appear in a battle. A spawn zone places
 * copies of templates when a location is created. In tutorial mode it places none, so tests that
 * want some record a defeat in the store first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavQuery.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Obstacles/Obstacle.h"
#include "game/Core/Obstacles/ObstacleSpawnZone.h"
#include "game/Scenes/GameAssets.h"
#include "game/Scenes/ObstacleTemplates.h"
#include "support/LevelFixture.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

struct ObstaclesTest : ::testing::Test, Testing::LevelFixture {
    // A fixed seed makes the drawn counts the same on each run, so a statistical check passes or
    // fails repeatably.
    ObstaclesTest() { Engine::Random::Seed(7); }

    /// A real obstacle template: collider, carve and look, 4 wide (x) and 1 deep.
    Obstacle& Template(glm::vec3 size = {4.0f, 1.0f, 1.0f}) {
        ObstacleTemplateData data;
        data.Name = "Obstacle_" + std::to_string(++_templates);
        data.Look = "Barrier";
        data.Size = size;
        return Scenes::BuildObstacleTemplate(Scene(), data);
    }
    void SetLost(int lost) {
        Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, lost);
    }
    int Standing() {
        int n = 0;
        // An object whose destruction is requested can still be found until the frame ends, so it
        // is left out here.
        for (auto* o : Scene().FindObjectsOfType<Obstacle>())
            n += !o->IsDestroyed() && !o->gameObject().IsDestroyRequested();
        return n;
    }

    int _templates = 0;
};

TEST_F(ObstaclesTest, CountFollowsTheChanceOfEachFurtherObstacle) {
    // At least n obstacles with probability BaseChance ^ (n (n + 1) / 2).
    struct Case {
        float chance;
        std::vector<double> atLeast;  // n = 1, 2, 3
    };
    // The exponents for n = 1, 2, 3 are 1, 3 and 6, because the k-th obstacle passes with
    // BaseChance to the power k and the chances multiply: 0.8 x 0.64 = 0.512, then x 0.512 =
    // 0.262144.
    for (const Case& c : {Case{0.0f, {0, 0, 0}}, Case{0.5f, {0.5, 0.125, 0.015625}},
                          Case{0.8f, {0.8, 0.512, 0.262144}}}) {
        obstacles.BaseChance = c.chance;
        obstacles.Obstacles = {&Template({0.5f, 0.5f, 0.5f})};
        SetLost(1);
        Activate();
        ObstacleSpawnZone& zone = *Dispatcher().CurrentLevel()->ObstacleSpawnZone;
        const int trials = 2000;
        std::vector<int> atLeast(4, 0);
        for (int i = 0; i < trials; ++i) {
            zone.Init(Dispatcher());
            const int n = static_cast<int>(zone.Spawned().size());
            for (int k = 1; k <= 3; ++k)
                atLeast[k] += n >= k;
            // No frame runs between rounds, so a deferred destroy would leave the old obstacles
            // standing in the zone for the next Init.
            for (const auto& spawned : zone.Spawned())
                rt.runtime.Scenes().DestroyImmediate(&spawned->gameObject());
        }
        for (int k = 1; k <= 3; ++k) {
            const double seen = static_cast<double>(atLeast[k]) / trials;
            const double expected = c.atLeast[static_cast<std::size_t>(k - 1)];
            // Three standard deviations of a binomial share, and exact at chance 0.
            const double tolerance = 3.0 * std::sqrt(expected * (1 - expected) / trials);
            // For an expected 0.5 the tolerance is 3 x sqrt(0.25 / 2000), about 0.034. At chance 0
            // it is 0, so a single obstacle fails the test.
            EXPECT_NEAR(seen, expected, tolerance) << "chance " << c.chance << ", at least " << k;
        }
    }
}

TEST_F(ObstaclesTest, NoneInTutorialModeAndCarvedAtOnceOtherwise) {
    obstacles.BaseChance = 0.9f;
    obstacles.Obstacles = {&Template(), &Template({1.0f, 1.0f, 3.0f})};
    Activate();  // tutorial mode: nothing lost yet
    int placed = 0;
    for (int i = 0; i < 20; ++i) {
        Dispatcher().CreateLevel();
        placed +=
            static_cast<int>(Dispatcher().CurrentLevel()->ObstacleSpawnZone->Spawned().size());
    }
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(Standing(), 0);

    SetLost(1);
    Engine::NavMesh& mesh = Engine::NavWorld::Current().Mesh();
    bool carvedEveryTime = true;
    placed = 0;
    for (int i = 0; i < 20; ++i) {
        // The first location lies on the fixture's ground: keep creating there.
        Engine::Destroy(&Dispatcher().CurrentLevel()->gameObject());
        // The frame carries out the destroy, so CreateLevel finds no earlier location to continue
        // from and builds at the same place again.
        rt.Step();
        Dispatcher().CreateLevel();
        ObstacleSpawnZone& zone = *Dispatcher().CurrentLevel()->ObstacleSpawnZone;
        placed += static_cast<int>(zone.Spawned().size());
        // No frame has run since: the first wave could set off now and find them carved.
        carvedEveryTime &= mesh.IsUpToDate();
        for (const auto& obstacle : zone.Spawned()) {
            EXPECT_EQ(obstacle->transform().Parent(), &zone.transform())
                << "goes with its location";
            glm::vec3 at = obstacle->transform().Position();
            // Off the navigation mesh a sample fails whether or not anything was carved, so
            // obstacles far from the centre are not used as evidence.
            if (std::abs(at.x) < 25 && std::abs(at.z) < 25)
                carvedEveryTime &= !Engine::NavQuery::SamplePosition({at.x, 0, at.z}, 0.2f);
        }
    }
    // By the formula in the count test, 0.9 gives about 2.9 obstacles a location when nothing else
    // limits them, some 58 in 20 rounds, so the bound leaves ample room.
    EXPECT_GT(placed, 20);
    EXPECT_TRUE(carvedEveryTime);
}

TEST_F(ObstaclesTest, OfTwoTouchingObstaclesOneStaysAndUnitsRemoveNone) {
    Obstacle& wide = Template();
    Engine::Instantiate(wide.gameObject(), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Shifted by 1 and turned by half a radian, this 4-wide box cuts into the first, while the
    // next one at z = 8 is clear of both.
    Engine::Instantiate(wide.gameObject(), {1, 0, 0.3f}, glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    Engine::GameObject& apart = Engine::Instantiate(wide.gameObject(), {0, 0, 8}, {1, 0, 0, 0});
    Engine::GameObject& unit = Scene().CreateGameObject("Unit");
    unit.transform().SetPosition({0, 1, 8});
    unit.AddComponent<Engine::BoxCollider>().SetSize({1, 2, 1});
    rt.Step(3);
    // Three were placed and one of the touching pair is gone. The template itself is not among
    // those found.
    EXPECT_EQ(Standing(), 2);
    EXPECT_FALSE(apart.IsDestroyRequested()) << "a unit standing in it removes nothing";
}

TEST_F(ObstaclesTest, PathBendsRoundAnObstacleAndRunsStraightOnceItIsGone) {
    Engine::GameObject& block =
        Engine::Instantiate(Template().gameObject(), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    rt.Step();
    // Half the 4-wide box is carved (grown by the agent radius): its ends are walkable.
    EXPECT_FALSE(Engine::NavQuery::SamplePosition({0, 0, 0}, 0.2f));
    EXPECT_TRUE(Engine::NavQuery::SamplePosition({1.8f, 0, 0}, 0.2f));

    Engine::GameObject& walker = Scene().CreateGameObject("Walker");
    walker.transform().SetPosition({0, 0, -8});
    auto& agent = walker.AddComponent<Engine::NavAgent>();
    agent.SetQuality(Engine::NavAvoidanceQuality::Low);  // as the units that walk
    // Start and goal both have x = 0, so the greatest distance from that line measures the detour.
    // The walk lasts 600 frames, 10 seconds, and the arrival check keeps a stuck walker from
    // passing as a straight one.
    auto walk = [&](glm::vec3 to) {
        EXPECT_TRUE(agent.SetDestination(to));
        float widest = 0.0f;
        for (int i = 0; i < 60 * 10; ++i) {
            rt.Step();
            widest = std::max(widest, std::abs(walker.transform().Position().x));
        }
        EXPECT_LT(glm::distance(walker.transform().Position(), to), 0.5f);
        return widest;
    };
    EXPECT_GT(walk({0, 0, 8}), 1.0f) << "went round the obstacle";
    Engine::Destroy(&block);
    rt.Step(2);  // gone at the end of one frame, uncarved in the next one's navigation step
    EXPECT_TRUE(Engine::NavQuery::SamplePosition({0, 0, 0}, 0.2f)) << "the carve is freed";
    EXPECT_LT(walk({0, 0, -8}), 0.2f) << "straight back through where it stood";
}

TEST(ObstacleConfig, AuthoredWorldsReadAndBadEntriesNameTheirField) {
    const auto& worlds = GameAssets::Shared().Obstacles;
    ASSERT_EQ(worlds.size(), 3u);
    for (const auto& world : worlds) {
        // At 1 each further obstacle would be certain, as 1 to any power is 1, so chance would
        // never end the row.
        EXPECT_LT(world.BaseChance, 1.0f);
        EXPECT_FALSE(world.Obstacles.empty()) << world.Name;
    }
    struct Case {
        const char* text;
        const char* message;
    };
    const char* ok = R"({"Name": "O", "Look": "Boulder", "Size": [1, 1, 1]})";
    // The entry under test comes first, hence index 0 in the messages. Winter and Japan after it
    // are valid with chance 0 and no obstacles, so a tested entry that names Winter makes a
    // duplicate.
    auto worldsText = [&](const std::string& city) {
        return R"({"Worlds": [)" + city +
               R"(, {"Name": "W", "World": "Winter", "BaseChance": 0, "Obstacles": []},
                    {"Name": "J", "World": "Japan", "BaseChance": 0, "Obstacles": []}]})";
    };
    for (const Case& c : {
             Case{R"({"Name": "C", "World": "City", "BaseChance": 1, "Obstacles": []})",
                  "Worlds[0].BaseChance: must be below 1"},
             Case{R"({"Name": "C", "World": "City", "BaseChance": 0.5, "Obstacles": []})",
                  "Worlds[0].Obstacles: a positive BaseChance needs at least one obstacle"},
             Case{R"({"Name": "C", "World": "Winter", "BaseChance": 0, "Obstacles": []})",
                  "Worlds: a world is listed twice"},
         }) {
        auto reader = Core::ConfigReader::FromText(worldsText(c.text), "config/obstacles.json");
        try {
            ObstacleSpawnData::ReadAll(reader.Root());
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    auto good = Core::ConfigReader::FromText(
        worldsText(
            std::string(R"({"Name": "C", "World": "City", "BaseChance": 0.5, "Obstacles": [)") +
            ok + "]}"),
        "config/obstacles.json");
    EXPECT_EQ(ObstacleSpawnData::ReadAll(good.Root())[0].Obstacles.size(), 1u);
}

}  // namespace

namespace {

std::string_view WorldName(Core::LocationType world) {
    for (const auto& [name, value] : Core::LOCATION_TYPE_NAMES)
        if (value == world) return name;
    return "?";
}

TEST(ObstaclesInBattle, EachWorldsLocationsGetThatWorldsObstaclesAfterADefeat) {
    Testing::BattleSceneFixture battle;
    Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 1);
    std::map<std::string, int> seen;
    // The level number is completed + 1, so these give 4, 14 and 24, one in each ten-level stretch
    // of the cycle: City, Winter, Japan.
    for (int completed : {3, 13, 23})
        for (int i = 0; i < 12; ++i) {
            Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_COMPLETED_KEY,
                                                    completed);
            battle.dispatcher.CreateLevel();
            for (const auto& obstacle :
                 battle.dispatcher.CurrentLevel()->ObstacleSpawnZone->Spawned())
                ++seen[std::string(WorldName(battle.dispatcher.CurrentLevel()->World)) + "/" +
                       obstacle->gameObject().Name()];
            battle.rt.Step();
        }
    for (const auto& [world, names] : std::map<std::string, std::vector<std::string>>{
             {"City", {"Obstacle_Barrier", "Obstacle_Crates", "Obstacle_Wreck"}},
             {"Winter", {"Obstacle_SnowDrift", "Obstacle_IceBlock", "Obstacle_LogPile"}},
             {"Japan", {"Obstacle_StoneLantern", "Obstacle_Boulder", "Obstacle_BambooFence"}}}) {
        int ofWorld = 0;
        // The slash ends the world name in the key. For Winter/Obstacle_LogPile the name starts at
        // 6 + 1 = 7, and a suffix from the first bracket on is cut off before the comparison.
        for (const auto& [key, count] : seen)
            if (key.rfind(world + "/", 0) == 0) {
                ofWorld += count;
                const std::string name = key.substr(world.size() + 1);
                EXPECT_NE(std::find(names.begin(), names.end(), name.substr(0, name.find('('))),
                          names.end())
                    << key << " is not of its world";
            }
        // Without at least one obstacle the name checks above would pass with nothing to look at.
        EXPECT_GT(ofWorld, 0) << world;
    }
}

}  // namespace
