/*
 * Drives the unit state machine by hand: a test spawns units, steps the fixture so that they are
 * activated and their transforms follow their agents, then calls Update on the current state and
 * checks the target, the state and the agent's destination. Choosing a target and acting on it
 * take separate updates, which is why some tests call Update twice in a row. The three templates
 * are built from the same stats object, so one search range and one attack range serve them all.
 */
#include <gtest/gtest.h>

#include "game/Core/States/UnitStates.h"
#include "support/BattleFixture.h"

using namespace Korvane::Core;

namespace {

// State updates are called directly, so positions stay exactly where the test put them.
class States : public ::testing::Test {
protected:
    Testing::BattleFixture b;
    UnitBattleStatsConfig& stats = b.Stats();
    MeleePlayer& melee = b.Template<MeleePlayer>("Melee", stats);
    MeleeEnemy& enemy = b.Template<MeleeEnemy>("Enemy", stats);
    Barricade& barricade = b.Template<Barricade>("Barricade", stats, UnitType::Barricade);
};

}  // namespace

TEST_F(States, WithoutAFoePlayersStayAndEnemiesWalkToTheirDestination) {
    // The two stand 20 apart, twice the search range of 10, so neither can find a foe.
    UnitBehaviour& player = b.Spawn(melee, {0, 0, 0}, Team::Player);
    UnitBehaviour& foe = b.Spawn(enemy, {0, 0, 20}, Team::Enemy);
    foe.SetFinalDestination({0, 0, -20});
    b.Step();
    player.CurrentState()->Update();
    foe.CurrentState()->Update();
    EXPECT_EQ(player.CurrentState(), player.SearchState());
    EXPECT_NEAR(player.Agent()->Destination().z, 0.0f, 0.01f);
    EXPECT_NEAR(foe.Agent()->Destination().z, -20.0f, 0.01f);
}

TEST_F(States, SearchRangeIsStrictAndAttackRangeInclusive) {
    UnitBehaviour& player = b.Spawn(melee, {0, 0, 0}, Team::Player);
    UnitBehaviour& foe = b.Spawn(barricade, {10, 0, 0}, Team::Enemy);  // exactly SearchRange
    b.Step();
    player.CurrentState()->Update();
    EXPECT_FALSE(player.TargetEnemy);

    foe.Agent()->Warp({2, 0, 0});  // exactly AttackRange
    b.Step();
    // This update only picks the target and switches to the attack state; the blow falls in the
    // next one.
    player.CurrentState()->Update();
    ASSERT_EQ(player.TargetEnemy.Get(), &foe);
    ASSERT_EQ(player.CurrentState(), player.AttackState());
    player.CurrentState()->Update();
    EXPECT_FLOAT_EQ(foe.Health(), 90.0f);
    EXPECT_NEAR(player.transform().Forward().x, 1.0f, 1e-4f);   // turned at once to the target
    EXPECT_NEAR(player.Agent()->Destination().x, 0.0f, 0.01f);  // stands

    foe.Agent()->Warp({2.01f, 0, 0});
    b.Step();  // the move reaches the transform in the navigation step
    player.CurrentState()->Update();
    EXPECT_NEAR(player.Agent()->Destination().x, 2.01f, 0.05f);  // chases
}

TEST_F(States, ADeadOrUnactivatedTargetSendsTheAttackerBackToSearch) {
    UnitBehaviour& player = b.Spawn(melee, {0, 0, 0}, Team::Player);
    UnitBehaviour& foe = b.Spawn(barricade, {1, 0, 0}, Team::Enemy);
    b.Step();
    // At 0.5 it is nearer than the barricade at 1, so the search prefers it although it cannot be
    // attacked yet.
    UnitBehaviour& fresh = b.Spawn(enemy, {0.5f, 0, 0}, Team::Enemy);  // health 0 until next frame
    player.CurrentState()->Update();
    EXPECT_EQ(player.TargetEnemy.Get(), &fresh);  // liveness is not tested when choosing
    player.CurrentState()->Update();              // the attack state drops it
    EXPECT_EQ(player.CurrentState(), player.SearchState());
    EXPECT_EQ(player.TargetEnemy.Get(), &fresh);  // but does not clear it

    b.Step();
    player.CurrentState()->Update();  // alive now: the search keeps it
    fresh.ApplyDamage(1000, false);
    // One update is enough both to give up the dead unit and to settle on the barricade.
    player.CurrentState()->Update();
    EXPECT_EQ(player.TargetEnemy.Get(), &foe);
}

TEST_F(States, EnemySearchDropsALivingTargetOutsideItsSearchRange) {
    UnitBehaviour& foe = b.Spawn(enemy, {0, 0, 0}, Team::Enemy);
    UnitBehaviour& target = b.Spawn(barricade, {0, 0, 11}, Team::Player);
    b.Step();
    // Set by hand, because at distance 11 the search would not have picked it.
    foe.TargetEnemy = &target;
    foe.CurrentState()->Update();
    EXPECT_FALSE(foe.TargetEnemy);
    EXPECT_EQ(foe.CurrentState(), foe.SearchState());
}

TEST_F(States, BarricadesNeverSearch) {
    UnitBehaviour& wall = b.Spawn(barricade, {0, 0, 0}, Team::Player);
    // Well inside the search range, so distance cannot be the reason that the wall has no target.
    b.Spawn(enemy, {1, 0, 0}, Team::Enemy);
    b.Step();
    wall.CurrentState()->Update();
    EXPECT_FALSE(wall.TargetEnemy);
}
