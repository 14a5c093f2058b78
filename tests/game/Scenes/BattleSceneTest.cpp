#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "game/Services/Ads.h"
#include "game/Services/Analytics.h"
#include "game/Visual/BattleMenus.h"
#include "support/TestRuntime.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

TEST(BattleScene, LoadsHeadlessAndPlaysALevelWithoutThePlayer) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Load([](Engine::Scene& s) {
        // Past the tutorial: nothing guides or freezes the battle.
        Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 1);
        Scenes::BuildBattleScene(s, GameAssets::Shared());
    });
    auto* dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>();
    ASSERT_NE(dispatcher, nullptr);
    rt.Step();
    ASSERT_NE(dispatcher->CurrentLevel(), nullptr);
    EXPECT_EQ(dispatcher->CurrentLevel()->Owner().Name(), "City_Avenue");
    rt.Step(150);
    // The camera glided to the location's camera point: it looks at it from above.
    glm::vec3 target = dispatcher->CurrentLevel()->CameraTargetPoint->transform().Position();
    glm::vec3 screen = Engine::Camera::Main()->WorldToScreenPoint(target);
    EXPECT_NEAR(screen.x, Engine::Camera::ScreenSize().x / 2, 5.0f);

    int defeats = 0, enemiesDied = 0;
    dispatcher->OnLevelFinished.Add([&](bool v) { defeats += !v; });
    auto died = Core::UnitBehaviour::OnDied.Add([&](Core::UnitBehaviour&, bool) { ++enemiesDied; });
    dispatcher->StartLevel();
    // Nobody defends: the first wave walks to the finish line and the level is lost.
    for (int i = 0; i < 60 * 90 && defeats == 0; ++i)
        rt.Step();
    Core::UnitBehaviour::OnDied.Remove(died);
    EXPECT_EQ(defeats, 1);
    EXPECT_EQ(dispatcher->TotalLevelsLost(), 2);
}

// A game killed between levels loses nothing: the counters, the streak and the unit data are on
// disk by the end of the frames in which they change, with no quit and no focus change.
TEST(BattleScene, ALevelsEndIsOnDiskWithoutAQuit) {
    Testing::BattleSceneFixture f;
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    f.rt.Step(30);
    f.dispatcher.IsLevelFinished = true;
    f.dispatcher.FinishLevel(true);
    f.rt.StepSeconds(2.0f);  // the result is shown: the streak has moved
    auto& units = *f.scene.FindObjectOfType<Core::UnitsDataProvider>();
    units.GetSelectedUnitOfType(Core::UnitType::Melee).IncrementLevel();
    f.rt.Step();

    auto& data = f.rt.runtime.Data();
    auto stored = Engine::KeyValueStore::Parse(data.ReadText("preferences.json").value_or("{}"));
    EXPECT_EQ(std::get<int>(stored.at("TotalLevelsCompleted")), 1);
    EXPECT_EQ(std::get<int>(stored.at("Level")), 2);
    EXPECT_NE(data.ReadText("UnitsData.json").value_or("").find("\"Level\": 2"), std::string::npos);
}

// A newer Ads destroys the older one's object: that object must not be the one that holds the
// battle systems.
TEST(BattleScene, ANewerAdsFacadeReplacesTheOldOneAndNothingElse) {
    Testing::BattleSceneFixture f;
    auto* first = _3::Scripts::Services::Ads::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(&first->Owner(), &f.scene.FindObjectOfType<Core::GameInit>()->Owner());
    auto* analytics = _3::Scripts::Services::Analytics::Instance();
    ASSERT_NE(analytics, nullptr);
    EXPECT_NE(&analytics->Owner(), &f.scene.FindObjectOfType<Core::GameInit>()->Owner());

    auto& later = f.scene.CreateGameObject("LaterAds").AddComponent<_3::Scripts::Services::Ads>();
    later.LevelDispatcher = &f.dispatcher;
    f.rt.Step();
    EXPECT_EQ(_3::Scripts::Services::Ads::Instance(), &later);
    EXPECT_NE(f.scene.FindObjectOfType<Core::GameInit>(), nullptr);
    EXPECT_NE(f.scene.FindObjectOfType<Core::EnemySpawner>(), nullptr);
    EXPECT_NE(f.scene.FindObjectOfType<Core::PlayerUnitSpawner>(), nullptr);

    Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 1);
    Engine::LogCapture log;
    f.dispatcher.InvokeOnLevelFinishWindowClosed();
    EXPECT_EQ(log.Count(Engine::LogKind::Plain, "[Interstitial] Ad has been shown!"), 1);
}
