// Ads and Analytics wired to the real level dispatcher by their own references.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Services/Ads.h"
#include "game/Services/Analytics.h"
#include "support/TestRuntime.h"

namespace _3::Scripts::Services {
namespace {

using Korvane::Core::LevelDispatcher;
using Korvane::Core::LevelLocation;

// Each service holds its own dispatcher reference and wires itself when first activated, so one
// created after start-up listens as well.
TEST(ServicesWiring, FacadesCreatedLateWireThemselvesToTheirDispatcher) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    // Inactive, so the dispatcher builds no location: only its events and counters are used.
    auto& holder = scene.CreateGameObject("Level");
    holder.SetActive(false);
    auto& dispatcher = holder.AddComponent<LevelDispatcher>();
    auto& location = holder.AddComponent<LevelLocation>();
    location.Id = 3;
    rt.Step(10);  // start-up is long over

    auto& ads = scene.CreateGameObject("Ads").AddComponent<Ads>();
    ads.LevelDispatcher = &dispatcher;
    auto& analytics = scene.CreateGameObject("Analytics").AddComponent<Analytics>();
    analytics.LevelDispatcher = &dispatcher;
    rt.Step();

    auto& store = Engine::KeyValueStore::Current();
    store.SetInt(LevelDispatcher::TOTAL_COMPLETED_KEY, 4);
    store.SetInt(LevelDispatcher::TOTAL_LOST_KEY, 1);  // out of tutorial mode
    Engine::LogCapture log;
    dispatcher.OnLevelStarted.Raise(location);
    dispatcher.OnLevelFinished.Raise(true);
    dispatcher.OnLevelFinishWindowClosed.Raise();

    EXPECT_TRUE(log.Contains("[Analytics] Level Start: Level_3_5 5 0 0"));
    EXPECT_TRUE(log.Contains("[Analytics] Level End: Level_3_5 5 0  1 0 0"));
    EXPECT_EQ(log.Count(Engine::LogKind::Plain, "[Interstitial] Ad has been shown!"), 1);
    EXPECT_FLOAT_EQ(ads.CurrentInterstitialCooldown(), 130.0f);  // 180 - (10 x 4 + 10)
}

TEST(ServicesWiring, UnwiredFacadesAnswerWithoutThrowing) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    auto& ads = scene.CreateGameObject("Ads").AddComponent<Ads>();
    auto& analytics = scene.CreateGameObject("Analytics").AddComponent<Analytics>();
    rt.Step();
    Engine::LogCapture log;
    EXPECT_NO_THROW(ads.ShowInterstitial(Ads::PLACEMENT_INTERSTITIAL_LEVEL_END));
    EXPECT_FLOAT_EQ(ads.CurrentInterstitialCooldown(), 170.0f);  // no levels counted
    EXPECT_NO_THROW(analytics.HandleLevelStart(2));
    EXPECT_NO_THROW(analytics.HandleLevelFinish(false));
    EXPECT_TRUE(log.Contains("[Analytics] Level Start: Level_2_1 1 0 0"));
}

}  // namespace
}  // namespace _3::Scripts::Services
