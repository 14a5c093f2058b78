/*
 * Steps the benchmark scene in small fixed frames and follows the spawner's count, the label that
 * shows it and the characters that appear. Time moves only through these steps, so each expected
 * count follows from the number of frames and the current interval. The last test builds its own
 * scene, to give a character no waypoints.
 */
#include "game/Benchmark/StickmanBenchmark.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/time/Time.h"
#include "engine/ui/TextLabel.h"
#include "game/Benchmark/StickmanSpawnView.h"
#include "game/Scenes/BenchmarkScene.h"
#include "support/TestRuntime.h"

using namespace Engine;
using namespace Korvane;
using namespace Korvane::Benchmark;

namespace {

constexpr float CROWD_STEP = 1.0f / 120.0f;

// The members initialise in the order declared: the scene needs the runtime, and the spawner and
// label are looked up in the loaded scene, so the order must stay.
struct StickmanBenchmarkTest : ::testing::Test {
    Testing::TestRuntime rt;
    Scene& scene = rt.Load([](Scene& s) { BenchmarkScene::Build(s, {}); }, BenchmarkScene::NAME);
    StickmanBenchmark& spawner = *scene.FindObjectOfType<StickmanBenchmark>();
    TextLabel& label = *scene.Find("Canvas/SpawnedLabel")->GetComponent<TextLabel>();

    // Counts the components in the scene, as a check independent of the spawner's own counter.
    int Characters() const {
        return static_cast<int>(scene.FindObjectsOfType<StickmanMovement>().size());
    }
};

}  // namespace

TEST_F(StickmanBenchmarkTest, FirstCharacterAtOnceTheSecondAfterOneSecond) {
    EXPECT_EQ(label.Text(), "Spawned: 0");
    rt.Step(1, CROWD_STEP);
    EXPECT_EQ(spawner.SpawnCount(), 1);
    EXPECT_EQ(Characters(), 1);
    EXPECT_EQ(Time::TargetFrameRate(), 120);
    EXPECT_EQ(label.Text(), "Spawned: 1");
    rt.Step(110, CROWD_STEP);  // 0.925 s
    EXPECT_EQ(spawner.SpawnCount(), 1);
    // 1 + 110 + 12 frames make 123, or 1.025 s at 120 a second.
    rt.Step(12, CROWD_STEP);  // past 1 s
    EXPECT_EQ(spawner.SpawnCount(), 2);
    EXPECT_EQ(label.Text(), "Spawned: 2");
}

TEST_F(StickmanBenchmarkTest, SpeedUpHalvesTheIntervalDownToAFifthOfASecond) {
    // Halving gives 0.5, 0.25 and then 0.125, which is held at 0.2, where a further call changes
    // nothing.
    const float expected[] = {0.5f, 0.25f, 0.2f, 0.2f};
    for (float interval : expected) {
        spawner.SpeedUp();
        EXPECT_FLOAT_EQ(spawner.Interval(), interval);
    }
    // The next wait uses the new interval: five spawns a second from now on.
    rt.Step(1, CROWD_STEP);
    // One spawn in the first frame and five in the following second, at 0.2 s each, make six.
    rt.Step(120, CROWD_STEP);
    EXPECT_EQ(spawner.SpawnCount(), 6);
}

TEST_F(StickmanBenchmarkTest, ReEnabledLabelShowsZeroUntilTheNextSpawn) {
    rt.Step(1, CROWD_STEP);
    // Spawns at about 0, 1 and 2 s; the extra 0.05 s keeps the third clear of the frame boundary.
    rt.StepSeconds(2.05f, CROWD_STEP);
    ASSERT_EQ(spawner.SpawnCount(), 3);
    StickmanSpawnView& view = *label.GetComponent<StickmanSpawnView>();
    view.SetEnabled(false);
    rt.StepSeconds(1.0f, CROWD_STEP);
    EXPECT_EQ(label.Text(), "Spawned: 3") << "a disabled label does not listen";
    view.SetEnabled(true);
    EXPECT_EQ(label.Text(), "Spawned: 0");
    // The fourth spawn happened while the label was disabled, so the next one shows 5: the label
    // takes the spawner's total and does not count for itself.
    rt.StepSeconds(1.0f, CROWD_STEP);
    EXPECT_EQ(label.Text(), "Spawned: 5");
}

TEST_F(StickmanBenchmarkTest, CharactersWanderBetweenWaypoints) {
    rt.Step(1, CROWD_STEP);
    StickmanMovement& first = *scene.FindObjectOfType<StickmanMovement>();
    const glm::vec3 start = first.transform().Position();
    NavAgent& agent = *first.GetComponent<NavAgent>();
    const glm::vec3 goal = agent.Destination();
    EXPECT_GT(glm::distance(goal, start), 1.0f);
    rt.StepSeconds(2.0f, CROWD_STEP);
    // Two seconds must bring the character more than 5 units closer, so drifting or standing still
    // does not pass.
    EXPECT_LT(glm::distance(first.transform().Position(), goal), glm::distance(start, goal) - 5.0f);
}

TEST(StickmanMovementTest, AnEmptyWaypointListFailsTheWaypointPick) {
    Testing::TestRuntime rt;
    Scene& scene = rt.Load([](Scene& s) {
        BenchmarkScene::CreateGround(s);
        GameObject& o = s.CreateGameObject("Stickman");
        o.AddComponent<NavAgent>();
        o.AddComponent<StickmanMovement>().Init({});
    });
    // Must exist before the step, since the first error is logged during it.
    LogCapture log;
    rt.Step();
    ASSERT_GE(log.Count(LogKind::Error), 1);  // Start, then every Update that needs a new pick
    EXPECT_NE(log.Texts(LogKind::Error)[0].find("waypoint index 0 is out of range (0 waypoints)"),
              std::string::npos);
    (void)scene;
}
