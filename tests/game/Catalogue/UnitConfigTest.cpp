/*
 * Pins how a single unit configuration derives skin, icon and price from its level, and which
 * events its changes raise. MeleeSettings gives the common starting point, and EventCounts listens
 * to one configuration while a test changes it. Unlock, Lock, IncrementLevel and Init are then
 * judged by the data they leave behind and by the number or order of events. The last test covers
 * the growth formula of the battle stats on its own.
 */
#include "game/Core/Units/UnitConfig.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/Core/Units/UnitClasses.h"
#include "support/TestRuntime.h"

namespace Korvane::Core {
namespace {

UnitConfig::Settings MeleeSettings() {
    // Opened by default and priced at 50; a test that needs a locked unit passes its own data to
    // Init.
    UnitConfig::Settings settings;
    settings.Id = 7;
    settings.Name = "Brawler";
    settings.Type = UnitType::Melee;
    settings.BasePrice = 50.0f;
    settings.IsOpenedByDefault = true;
    settings.Icons = {"skin1", "skin2", "skin3", "skin4"};
    return settings;
}

/// Counts the events one configuration raises.
struct EventCounts {
    // OnUnlocked and OnSkinUpgraded are shared by all configurations, so the handlers compare
    // addresses to count just this one; OnUpdated belongs to the configuration itself. The
    // handlers hold `this`, so the object must not be copied or moved.
    explicit EventCounts(UnitConfig& config)
        : unlocked(UnitConfig::OnUnlocked,
                   [this, &config](UnitConfig& c) { unlocks += &c == &config; }),
          skins(UnitConfig::OnSkinUpgraded,
                [this, &config](UnitConfig& c) { skinUps += &c == &config; }),
          updated(config.OnUpdated, [this] { ++updates; }) {}
    // Declared before the subscriptions, so the counters are set before a handler can run and are
    // still there when the subscriptions end.
    int unlocks = 0, skinUps = 0, updates = 0;
    Engine::EventSubscription unlocked, skins, updated;
};

TEST(UnitConfig, SkinAndPriceOverTheLevels) {
    UnitConfig config(MeleeSettings());
    // Matches 1 + level / 3 in whole numbers, held at 4: level 8 gives 3, level 9 gives 4 and
    // level 12 stays at 4.
    const int skins[] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4};
    for (int level = 1; level <= 12; ++level) {
        EXPECT_EQ(UnitConfig::GetSkinLevel(level), skins[level - 1]) << "level " << level;
    }
    // The price doubles per level: level 4 costs 50 * 8 = 400.
    const float factors[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
    for (int level = 1; level <= 9; ++level)
        EXPECT_FLOAT_EQ(config.GetPrice(level), 50.0f * factors[level - 1]) << "level " << level;
}

TEST(UnitConfig, CurrentIconFollowsTheSkinAndStaysOnTheLastOne) {
    UnitConfig config(MeleeSettings());
    const std::pair<int, const char*> cases[] = {{1, "skin1"}, {2, "skin1"}, {3, "skin2"},
                                                 {8, "skin3"}, {9, "skin4"}, {12, "skin4"}};
    for (auto [level, icon] : cases) {
        UnitData data(7, true);
        data.Level = level;
        config.Init(data);
        EXPECT_EQ(config.CurrentIcon(), icon) << "level " << level;
        EXPECT_EQ(config.GetSkinLevel(), UnitConfig::GetSkinLevel(level));
    }
}

TEST(UnitConfig, IncrementLevelRaisesSkinUpgradeOnlyWhenCrossingIntoTheNextSkin) {
    UnitConfig config(MeleeSettings());
    config.Init(UnitData(7, true));
    EventCounts counts(config);
    std::vector<int> skinUpAt;
    for (int step = 0; step < 11; ++step) {
        // Comparing the count before and after one step ties the event to the level that raised
        // it.
        int before = counts.skinUps;
        config.IncrementLevel();
        if (counts.skinUps > before) skinUpAt.push_back(config.Data().Level);
    }
    EXPECT_EQ(config.Data().Level, 12);  // no cap at MAX_LEVELS
    EXPECT_EQ(skinUpAt, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(counts.updates, 11);
}

TEST(UnitConfig, UnlockAndLockRaiseOnlyOnAChange) {
    UnitConfig config(MeleeSettings());
    config.Init(UnitData(7, false));
    EventCounts counts(config);
    std::vector<std::string> order;
    Engine::EventSubscription a(UnitConfig::OnUnlocked,
                                [&](UnitConfig&) { order.push_back("unlocked"); });
    Engine::EventSubscription b(config.OnUpdated, [&] { order.push_back("updated"); });

    config.Unlock();
    EXPECT_TRUE(config.Data().IsOpened);
    EXPECT_EQ(order, (std::vector<std::string>{"unlocked", "updated"}));
    config.Unlock();
    EXPECT_EQ(counts.unlocks, 1);
    EXPECT_EQ(counts.updates, 1);

    config.Lock();
    EXPECT_FALSE(config.Data().IsOpened);
    config.Lock();
    EXPECT_EQ(counts.unlocks, 1);
    // The first Unlock and the first Lock make two updates; the repeated calls add none.
    EXPECT_EQ(counts.updates, 2);
}

TEST(UnitConfig, InitReplacesDataAndPointsTheTemplateAtItself) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    auto& behaviour = scene.CreateTemplate("Melee_1").AddComponent<MeleePlayer>();
    UnitConfig config(MeleeSettings());
    config.SetTemplate(&behaviour);
    EXPECT_EQ(behaviour.Config, &config);

    // Cleared so that the check after Init proves that Init sets the pointer again, and does not
    // just see the work of SetTemplate.
    behaviour.Config = nullptr;
    EventCounts counts(config);
    UnitData data(7, true);
    data.Level = 5;
    config.Init(data);
    EXPECT_EQ(config.Data(), data);
    EXPECT_EQ(behaviour.Config, &config);
    EXPECT_EQ(counts.updates, 1);
    EXPECT_EQ(counts.unlocks, 0);
}

TEST(UnitBattleStatsConfig, HealthAndDamageGrowWithLevelAndWins) {
    UnitBattleStatsConfig stats;
    stats.BaseHealth = 100.0f;
    stats.HealthProgression = 1.5f;
    stats.HealthWinsInARowMultiplier = 0.1f;
    stats.BaseDamage = 20.0f;
    stats.DamageProgression = 1.2f;
    stats.DamageWinsInARowMultiplier = 0.5f;
    // Two levels above the first give 100 * 1.5 * 1.5 = 225, and two wins at 0.1 multiply that by
    // 1.2.
    EXPECT_FLOAT_EQ(stats.GetHealth(3, 2), 270.0f);
    EXPECT_FLOAT_EQ(stats.GetHealth(1, 0), 100.0f);
    EXPECT_FLOAT_EQ(stats.GetDamage(1, 0), 20.0f);
    // One level up and one win: 20 * 1.2 * (1 + 0.5) = 36.
    EXPECT_FLOAT_EQ(stats.GetDamage(2, 1), 20.0f * 1.2f * 1.5f);
}

}  // namespace
}  // namespace Korvane::Core
