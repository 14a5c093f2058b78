/*
 * Raises level start and finish events at the analytics component and compares what it writes to
 * the console log and to the event file. A level's name joins the location id with the position,
 * which is the completed count plus one. Time comes from stepping the runtime, and the duration
 * keeps adding up from one level to the next.
 */
#include "game/Services/Analytics.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataDirectory.h"
#include "support/TestRuntime.h"

namespace _3::Scripts::Services {
namespace {

struct FakeLocation {
    int Id = 0;
};

class AnalyticsTest : public ::testing::Test {
protected:
    Analytics& CreateAnalytics(Engine::Scene& scene, const char* name = "Analytics") {
        auto& analytics = scene.CreateGameObject(name).AddComponent<Analytics>();
        analytics.Init(
            levelStarted, [](FakeLocation& location) { return location.Id; }, levelFinished,
            [this] { return completed; });
        return analytics;
    }
    // The event takes a mutable reference, so the location needs to be a named local that lives
    // through the call.
    void StartLevel(int locationId) {
        FakeLocation location{locationId};
        levelStarted.Raise(location);
    }
    std::vector<std::string> Lines() const { return log.Texts(Engine::LogKind::Plain); }
    std::string Events() {
        return rt.runtime.Data().ReadText(AnalyticsSink::FILE_NAME).value_or("");
    }

    Testing::TestRuntime rt;
    Engine::LogCapture log;
    Engine::Event<FakeLocation&> levelStarted;
    Engine::Event<bool> levelFinished;
    int completed = 0;
};

TEST_F(AnalyticsTest, ReportsStartAndEndWithTheRunningDuration) {
    CreateAnalytics(rt.Empty());
    // Four completed levels make this the fifth, so location 3 reports as Level_3_5.
    completed = 4;
    StartLevel(3);
    rt.Step(851, 0.25f);  // 212.75 s
    levelFinished.Raise(true);

    // The duration is cut to whole seconds, 212.75 to 212, and two spaces separate it from the
    // result in the end line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[Analytics] Level Start: Level_3_5 5 0 0",
                                                 "[Analytics] Level End: Level_3_5 5 212  1 0 0"}));
    EXPECT_EQ(
        Events(),
        "{\"status\":\"start\",\"progression\":[\"Level_3_5\",\"5\"]}\n"
        "{\"status\":\"complete\",\"progression\":[\"Level_3_5\",\"5\",\"212\"],\"score\":1}\n");
}

TEST_F(AnalyticsTest, DurationIsARunningTotalThatCountsOnlyInsideLevels) {
    Analytics& analytics = CreateAnalytics(rt.Empty());
    StartLevel(1);
    rt.Step(40, 0.25f);  // 10 s
    levelFinished.Raise(false);
    rt.Step(400, 0.25f);  // between levels: not counted
    EXPECT_FLOAT_EQ(analytics.LevelDuration(), 10.0f);

    StartLevel(1);
    // The total is now 10 + 5.5 = 15.5 s, reported as 15. A duration restarted with each level
    // would give 5.
    rt.Step(22, 0.25f);  // 5.5 s more
    levelFinished.Raise(true);
    EXPECT_EQ(Lines().back(), "[Analytics] Level End: Level_1_1 1 15  1 0 0");
}

TEST_F(AnalyticsTest, ADefeatOfTheFirstLevelReportsPositionOneAndScoreOne) {
    CreateAnalytics(rt.Empty());
    StartLevel(0);
    // The result reads 0 in the console line, while the file marks the defeat by its status and
    // still carries a score of 1.
    levelFinished.Raise(false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[Analytics] Level Start: Level_0_1 1 0 0",
                                                 "[Analytics] Level End: Level_0_1 1 0  0 0 0"}));
    EXPECT_NE(Events().find(R"({"status":"fail","progression":["Level_0_1","1","0"],"score":1})"),
              std::string::npos);
}

TEST_F(AnalyticsTest, AFinishWithoutAStartUsesTheLastNameEvenWhenThereIsNone) {
    Analytics& analytics = CreateAnalytics(rt.Empty());
    levelFinished.Raise(true);
    // The empty name leaves two spaces after the colon. Position and duration fall back to 1 and
    // 0.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[Analytics] Level End:  1 0  1 0 0"}));
    EXPECT_FALSE(analytics.HasLevelStarted());
}

TEST_F(AnalyticsTest, TheFirstComponentStaysAndALaterOneRemovesItself) {
    Engine::Scene& scene = rt.Empty();
    Analytics& first = CreateAnalytics(scene, "First");
    Analytics& second = CreateAnalytics(scene, "Second");
    Engine::Ref<Engine::GameObject> secondObject(&second.gameObject());
    // The reverse of the rule for Ads: here the earlier component stays the instance and the
    // newcomer's object is gone after a step.
    EXPECT_EQ(Analytics::Instance(), &first);
    rt.Step();
    EXPECT_FALSE(secondObject);

    StartLevel(2);
    // Both were given the same event, so a duplicate that kept listening would log the start
    // twice.
    EXPECT_EQ(log.Count(Engine::LogKind::Plain, "[Analytics] Level Start"), 1);
}

}  // namespace
}  // namespace _3::Scripts::Services
