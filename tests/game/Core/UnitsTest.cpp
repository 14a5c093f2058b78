/*
 * Checks units and the factory that registers them: stat scaling, activation, damage and death,
 * attacks, freezing and the search for the nearest foe. A spawned unit is in the registry at once
 * but has no health until the next step, so tests spawn, step and then act, or leave out the step
 * to get an unactivated unit. OnDied and OnRemoved are shared by all units, and the listeners
 * added here capture locals by reference, so they must be removed before the test returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/Core/States/UnitStates.h"
#include "support/BattleFixture.h"

using namespace Korvane::Core;

namespace {

class Units : public ::testing::Test {
protected:
    Testing::BattleFixture b;
    UnitBattleStatsConfig& stats = b.Stats();
};

}  // namespace

TEST(UnitBattleStats, HealthAndDamageGrowWithLevelAndWins) {
    UnitBattleStatsConfig stats;
    stats.BaseHealth = 100;
    stats.HealthProgression = 1.5f;
    stats.HealthWinsInARowMultiplier = 0.1f;
    stats.BaseDamage = 10;
    stats.DamageProgression = 2.0f;
    stats.DamageWinsInARowMultiplier = 0.5f;
    // The progression is raised to the level minus one, and the wins add to a factor that starts
    // at one: 1.5 squared is 2.25, and 1 + 0.1 x 2 is 1.2. Level 1 without wins therefore gives
    // the bare base value.
    EXPECT_FLOAT_EQ(stats.GetHealth(3, 2), 270.0f);  // 100 x 2.25 x 1.2
    EXPECT_FLOAT_EQ(stats.GetHealth(1, 0), 100.0f);
    EXPECT_FLOAT_EQ(stats.GetDamage(2, 1), 30.0f);  // 10 x 2 x 1.5
}

TEST_F(Units, ANewUnitIgnoresDamageUntilActivatedThenDiesInOrder) {
    auto& melee = b.Template<MeleePlayer>("Melee", stats);
    UnitBehaviour& unit = b.Spawn(melee, {0, 0, 0}, Team::Player);
    EXPECT_FALSE(unit.IsAlive());
    unit.ApplyDamage(50, false);
    EXPECT_EQ(unit.Health(), 0.0f);
    // Registration does not wait for activation.
    EXPECT_EQ(b.factory->Units().size(), 1u);

    b.Step();
    ASSERT_FLOAT_EQ(unit.Health(), 100.0f);
    std::vector<std::string> events;
    unit.OnTookDamage.Add([&] { events.push_back("took"); });
    // The text records the bomb flag and whether another unit was reported, so the plain "died"
    // expected below checks both arguments as well as the order.
    auto died = UnitBehaviour::OnDied.Add([&](UnitBehaviour& u, bool bomb) {
        events.push_back(std::string("died") + (bomb ? " bomb" : "") +
                         (&u == &unit ? "" : " other"));
    });
    // Health goes from 100 to 10 and then to -20. The fatal hit reports the damage first and the
    // death after it, and the ignored third hit adds no event.
    unit.ApplyDamage(90, false);
    unit.ApplyDamage(30, false);  // overkill: health goes below zero
    EXPECT_FLOAT_EQ(unit.Health(), -20.0f);
    unit.ApplyDamage(30, false);  // a second hit on a dead unit is ignored
    EXPECT_FLOAT_EQ(unit.Health(), -20.0f);
    UnitBehaviour::OnDied.Remove(died);
    EXPECT_EQ(events, (std::vector<std::string>{"took", "took", "died"}));
    EXPECT_TRUE(b.factory->Units().empty());

    // The reference empties itself when the object is destroyed, while the plain reference `unit`
    // would dangle, so only `ref` may be used after the next step.
    Engine::Ref<UnitBehaviour> ref = &unit;
    EXPECT_TRUE(ref);  // gone only at the end of the frame
    b.Step();
    EXPECT_FALSE(ref);
}

TEST_F(Units, ClearAllRemovesWithoutDeathsAndKillAllSparesUnactivatedUnits) {
    auto& melee = b.Template<MeleePlayer>("Melee", stats);
    auto& enemy = b.Template<MeleeEnemy>("Enemy", stats);
    b.Spawn(melee, {0, 0, 0}, Team::Player);
    b.Spawn(enemy, {5, 0, 0}, Team::Enemy);
    b.Step();
    // Spawned after the step, so it still has no health when everything is killed.
    UnitBehaviour& fresh = b.Spawn(enemy, {-5, 0, 0}, Team::Enemy);

    int died = 0, bombDeaths = 0, removed = 0;
    auto d = UnitBehaviour::OnDied.Add([&](UnitBehaviour&, bool bomb) {
        ++died;
        bombDeaths += bomb;
    });
    auto r = UnitBehaviour::OnRemoved.Add([&](UnitBehaviour&) { ++removed; });
    // Both activated units die with the bomb flag set and leave the registry within the call.
    b.factory->KillAllUnits();
    EXPECT_EQ(died, 2);
    EXPECT_EQ(bombDeaths, 2);
    ASSERT_EQ(b.factory->Units().size(), 1u);
    EXPECT_EQ(b.factory->Units()[0], &fresh);

    b.factory->ClearAll();
    // Only the unactivated unit was left to remove. The count of 1 also shows that the two deaths
    // before did not raise OnRemoved.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(died, 2);
    EXPECT_TRUE(b.factory->Units().empty());
    UnitBehaviour::OnDied.Remove(d);
    UnitBehaviour::OnRemoved.Remove(r);
}

TEST_F(Units, AttackHasACooldownAndTankSplashesOnlyEnemies) {
    // The splash is half of the 10 direct damage, and the target takes it as well. Whether
    // measured from the tank or from the target, `far` lies outside the range of 3 and
    // `friendNear` inside it, so the friend's full health can only be due to its team.
    auto& tankTemplate = b.Template<Tank>("Tank", stats);
    tankTemplate.SplashRange = 3.0f;
    tankTemplate.SplashDamagePercent = 0.5f;
    auto& enemy = b.Template<MeleeEnemy>("Enemy", stats);
    auto& melee = b.Template<MeleePlayer>("Melee", stats);
    UnitBehaviour& tank = b.Spawn(tankTemplate, {0, 0, 0}, Team::Player);
    UnitBehaviour& target = b.Spawn(enemy, {1, 0, 0}, Team::Enemy);
    UnitBehaviour& near = b.Spawn(enemy, {2, 0, 0}, Team::Enemy);
    UnitBehaviour& far = b.Spawn(enemy, {5, 0, 0}, Team::Enemy);
    UnitBehaviour& friendNear = b.Spawn(melee, {1.5f, 0, 0}, Team::Player);
    b.Step();

    EXPECT_FALSE(tank.TryAttack());  // no target
    tank.TargetEnemy = &target;
    int attacking = 0, attacked = 0;
    tank.OnAttacking.Add([&] { ++attacking; });
    tank.OnAttacked.Add([&] { ++attacked; });
    EXPECT_TRUE(tank.TryAttack());
    EXPECT_FALSE(tank.TryAttack());  // within the cooldown
    EXPECT_EQ(attacking, 1);
    EXPECT_EQ(attacked, 1);
    EXPECT_TRUE(tank.IsAttacking());
    EXPECT_EQ(tank.Agent()->Speed(), 0.0f);   // stands while the cooldown runs
    EXPECT_FLOAT_EQ(target.Health(), 85.0f);  // 5 splash + 10 direct
    EXPECT_FLOAT_EQ(near.Health(), 95.0f);
    EXPECT_FLOAT_EQ(far.Health(), 100.0f);
    EXPECT_FLOAT_EQ(friendNear.Health(), 100.0f);

    // The cooldown runs out within these 61 frames, which gives the agent its speed back and lets
    // the next attack through.
    b.Step(61);
    EXPECT_FALSE(tank.IsAttacking());
    EXPECT_FLOAT_EQ(tank.Agent()->Speed(), 4.0f);
    EXPECT_TRUE(tank.TryAttack());
}

TEST_F(Units, FreezeTakesEffectOneFrameLaterAndAppliesToNewUnits) {
    auto& melee = b.Template<MeleePlayer>("Melee", stats);
    UnitBehaviour& first = b.Spawn(melee, {0, 0, 0}, Team::Player);
    b.Step();
    b.factory->FreezeAll(true);
    EXPECT_TRUE(first.Enabled());
    // Joins after the call and is still disabled by the next step, so the freeze is a lasting
    // setting of the factory and not a single pass over the units present.
    UnitBehaviour& late = b.Spawn(melee, {2, 0, 0}, Team::Player);
    b.Step();
    EXPECT_FALSE(first.Enabled());
    EXPECT_FALSE(first.Agent()->Enabled());
    EXPECT_FALSE(late.Enabled());
    b.factory->FreezeAll(false);
    b.Step();
    EXPECT_TRUE(first.Enabled());
    EXPECT_TRUE(late.Enabled());
    EXPECT_TRUE(late.Agent()->Enabled());
}

TEST_F(Units, FoeSearchIsStrictTiesGoToRegistryOrderAndMatchesTheScan) {
    auto& melee = b.Template<MeleePlayer>("Melee", stats);
    auto& enemy = b.Template<MeleeEnemy>("Enemy", stats);
    UnitBehaviour& seeker = b.Spawn(melee, {0, 0, 0}, Team::Player);
    UnitBehaviour& atRange = b.Spawn(enemy, {10, 0, 0}, Team::Enemy);
    b.Step();
    EXPECT_EQ(b.factory->FindNearestFoe(seeker, 10.0f), nullptr);  // exactly at the range
    // These two are not stepped before the search, so it must find units that were registered
    // since the last frame. Both are 6 away, and tieA wins because it was spawned first.
    UnitBehaviour& tieA = b.Spawn(enemy, {0, 0, 6}, Team::Enemy);
    UnitBehaviour& tieB = b.Spawn(enemy, {0, 0, -6}, Team::Enemy);
    b.Spawn(melee, {0, 0, 1}, Team::Player);  // same team: never a foe
    EXPECT_EQ(b.factory->FindNearestFoe(seeker, 10.0f), &tieA);
    EXPECT_EQ(b.factory->FindNearestFoe(seeker, 10.01f), &tieA);
    // The seeker is 10 away and its team mate at (0, 0, 1) about 10.05, so the seeker is nearer by
    // a hair.
    EXPECT_EQ(b.factory->FindNearestFoe(atRange, 20.0f), &seeker);
    (void)tieB;

    // Grid and scan agree over a field of units at awkward spots.
    Engine::SeededRandom random(11);
    // Coordinates are multiples of 0.5, which lets units share a spot, tie in distance or stand
    // exactly on a searched range.
    for (int i = 0; i < 200; ++i) {
        glm::vec3 p(random.Next(-25, 25) * 0.5f, 0, random.Next(-25, 25) * 0.5f);
        if (i % 2)
            b.Spawn(melee, p, Team::Player);
        else
            b.Spawn(enemy, p, Team::Enemy);
    }
    b.Step();
    // The plain scan serves as the reference. Pointers are compared, so the grid must also settle
    // ties the same way, and the ranges run from a single half step to more than the field's
    // width.
    for (UnitBehaviour* unit : b.factory->Units())
        for (float range : {0.5f, 3.0f, 4.0f, 9.5f, 30.0f})
            ASSERT_EQ(b.factory->FindNearestFoe(*unit, range),
                      b.factory->FindNearestFoeByScan(*unit, range));
}

TEST_F(Units, TheFoeSearchIndexForgetsCellsTheBattleHasLeft) {
    auto& melee = b.Template<MeleePlayer>("Melee", stats);
    auto& enemy = b.Template<MeleeEnemy>("Enemy", stats);
    // Locations chain on along +z: every level is fought a location further on.
    std::size_t mostCells = 0;
    // Each level moves the battle 44 further along z, so cells used by one level are of no use to
    // the next.
    for (int level = 0; level < 100; ++level) {
        float z = static_cast<float>(level) * 44.0f;
        b.factory->ClearAll();
        UnitBehaviour& seeker = b.Spawn(melee, {0, 0, z}, Team::Player);
        UnitBehaviour& foe = b.Spawn(enemy, {0, 0, z + 2}, Team::Enemy);
        for (int frame = 0; frame < 2; ++frame) {
            b.Step();
            ASSERT_EQ(b.factory->FindNearestFoe(seeker, 5.0f), &foe);
        }
        mostCells = std::max(mostCells, b.factory->IndexCellCount());
    }
    // Only two units are alive at a time. An index that kept the cells of earlier levels would
    // grow over the 100 rounds and pass this bound.
    EXPECT_LE(mostCells, 4u);
}
