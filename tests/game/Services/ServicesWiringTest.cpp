// Ads and Analytics wired to the real level dispatcher the way start-up wires them.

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

TEST(ServicesWiring, DispatcherEventsReachAdsAndAnalytics) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    // Inactive, so the dispatcher builds no location: only its events and counters are used.
    auto& holder = scene.CreateGameObject("Level");
    holder.SetActive(false);
    auto& dispatcher = holder.AddComponent<LevelDispatcher>();
    auto& location = holder.AddComponent<LevelLocation>();
    location.Id = 3;

    auto& services = scene.CreateGameObject("Services");
    auto& ads = services.AddComponent<Ads>();
    ads.Init(
        dispatcher.OnLevelFinishWindowClosed, [&] { return dispatcher.IsTutorialLevel(); },
        [&] { return dispatcher.TotalLevelsCompleted(); });
    auto& analytics = services.AddComponent<Analytics>();
    analytics.Init(
        dispatcher.OnLevelStarted, [](LevelLocation& l) { return l.Id; },
        dispatcher.OnLevelFinished, [&] { return dispatcher.TotalLevelsCompleted(); });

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

}  // namespace
}  // namespace _3::Scripts::Services
