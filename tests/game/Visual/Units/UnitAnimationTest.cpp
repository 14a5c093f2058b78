// Unit animation drivers: the soldier's booleans at rest, walking and in the cooldown, the hit
// flinch, the closing poses per team with the unit stopped, the tank's triggers, frozen units.

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "game/Core/States/UnitStates.h"
#include "game/Visual/Looks/UnitClips.h"
#include "game/Visual/Units/TankAnimation.h"
#include "game/Visual/Units/UnitAnimation.h"
#include "support/BattleFixture.h"

namespace {

using namespace Korvane;
using Core::Team;
using Core::UnitBehaviour;
using Engine::Animator;

// Makes a unit template with its animation driver and animator already connected. The tests spawn
// copies and inspect those, so the wiring has to be complete here, before the first spawn. TUnit
// picks the fighting class and TDriver the class that turns unit states into animator parameters.
template <typename TUnit, typename TDriver>
TUnit& Animated(Testing::BattleFixture& b, const std::string& name,
                Core::UnitBattleStatsConfig& stats, Engine::AnimatorControllerPtr controller) {
    TUnit& unit = b.Template<TUnit>(name, stats);
    auto& driver = unit.Owner().template AddComponent<TDriver>();
    auto& animator = unit.Owner().template AddComponent<Animator>(std::move(controller));
    driver.UnitBehaviour = &unit;
    driver.AnimationControl = &animator;
    return unit;
}

// Dereferences without a check: the unit must come from a template made by Animated, which gives
// it an animator.
Animator& AnimatorOf(UnitBehaviour& unit) {
    return *unit.GetComponent<Animator>();
}

// Puts a unit straight into an ending state, without playing a battle to its end. TState must be
// constructible from the unit it is set on.
template <typename TState>
void End(UnitBehaviour& unit) {
    unit.SetState(std::make_shared<TState>(unit));
}

class UnitAnimations : public ::testing::Test {
protected:
    // The body runs after the members below are built, so the seed covers what the test itself
    // draws. The tests that expect both variants of a pose need this repeatable sequence.
    UnitAnimations() { Engine::Random::Seed(11); }
    Testing::BattleFixture b;
    // Members initialise in declaration order: the battle first, then the stats taken from it,
    // then the templates that use both. Moving one up would hand it an unbuilt reference.
    Core::UnitBattleStatsConfig& stats = b.Stats();
    Core::UnitBehaviour& soldier = Animated<Core::MeleePlayer, Visual::UnitAnimation>(
        b, "Soldier", stats, Visual::UnitClips::Soldier(Visual::AttackStyle::Swing));
    Core::UnitBehaviour& raider = Animated<Core::MeleeEnemy, Visual::UnitAnimation>(
        b, "Raider", stats, Visual::UnitClips::Soldier(Visual::AttackStyle::Punch));
    Core::UnitBehaviour& tank = Animated<Core::Tank, Visual::TankAnimation>(
        b, "Tank", stats, Visual::UnitClips::Tank(1.0f));
};

TEST_F(UnitAnimations, BooleansFollowRestWalkingAndTheAttackCooldown) {
    // The two start 16 units apart, so neither fights while rest and walking are checked. The
    // walker has 20 units to go and is still on its way after half a second.
    UnitBehaviour& still = b.Spawn(soldier, {-8, 0, 0}, Team::Player);
    UnitBehaviour& walker = b.Spawn(raider, {8, 0, -10}, Team::Enemy);
    walker.SetFinalDestination({8, 0, 10});
    b.Step(30);
    EXPECT_FALSE(AnimatorOf(still).GetBool("IsMoving"));
    EXPECT_FALSE(AnimatorOf(still).GetBool("IsAttacking"));
    EXPECT_EQ(AnimatorOf(still).CurrentStateName(), "Idle");
    EXPECT_TRUE(AnimatorOf(walker).GetBool("IsMoving"));
    EXPECT_FALSE(AnimatorOf(walker).GetBool("IsAttacking"));
    EXPECT_EQ(AnimatorOf(walker).CurrentStateName(), "Walk");

    // A foe steps up beside the still soldier: it strikes, and the cooldown reads as attacking.
    b.Spawn(raider, {-7, 0, 0}, Team::Enemy).SetFinalDestination({-7, 0, 0});
    int frames = 0;
    // The exact frame of the strike is not fixed here, so the loop waits up to 60 frames. The
    // assertion after it tells a strike from a timeout.
    while (!still.IsAttacking() && frames++ < 60)
        b.Step();
    ASSERT_TRUE(still.IsAttacking());
    // One frame for the driver to hand the flag to the animator, then two more for the blend to
    // finish, since CurrentStateName names the old state until then.
    b.Step();
    EXPECT_TRUE(AnimatorOf(still).GetBool("IsAttacking"));
    b.Step(2);
    EXPECT_EQ(AnimatorOf(still).CurrentStateName(), "Attack");
    b.Step(40);  // most of the one-second cooldown: the guard is held
    EXPECT_TRUE(AnimatorOf(still).GetBool("IsAttacking"));
    EXPECT_EQ(AnimatorOf(still).CurrentStateName(), "Attack");
}

TEST_F(UnitAnimations, AHitBetweenBlowsFlinches) {
    UnitBehaviour& unit = b.Spawn(soldier, {0, 0, 0}, Team::Player);
    b.Step(5);
    unit.ApplyDamage(1.0f, false);
    b.Step();
    // One frame after the hit the blend has only begun, so the flinch is the next state and not
    // yet the current one.
    EXPECT_EQ(AnimatorOf(unit).NextStateName(), "Hit");
    b.Step(40);
    EXPECT_EQ(AnimatorOf(unit).CurrentStateName(), "Idle") << "the flinch plays once";
}

TEST_F(UnitAnimations, ClosingPosesPerTeamStopTheUnitWhereItStands) {
    // The teams stand 40 units apart and do not meet. The enemies get a goal 5 units ahead so that
    // there is a walk to interrupt; after 20 frames they are still walking.
    std::vector<UnitBehaviour*> players, enemies;
    for (int i = 0; i < 10; ++i) {
        players.push_back(&b.Spawn(soldier, {-10.0f + 2 * i, 0, -20}, Team::Player));
        enemies.push_back(&b.Spawn(raider, {-10.0f + 2 * i, 0, 20}, Team::Enemy));
        enemies.back()->SetFinalDestination({-10.0f + 2 * i, 0, 25});
    }
    b.Step(20);
    ASSERT_GT(enemies[0]->CurrentSpeed(), 1.0f) << "the enemies are on their way";
    for (UnitBehaviour* u : players)
        End<Core::VictoryState>(*u);
    for (UnitBehaviour* u : enemies)
        End<Core::DefeatState>(*u);
    b.Step();
    std::set<std::string> seen;
    for (auto* list : {&players, &enemies})
        for (UnitBehaviour* u : *list) {
            Animator& a = AnimatorOf(*u);
            // Some units may be mid-blend and others already in the pose. Taking the next state in
            // a transition and the current one otherwise gives the chosen ending in both cases.
            const std::string ending =
                a.IsInTransition() ? a.NextStateName() : a.CurrentStateName();
            const std::string prefix = list == &players ? "Victory_" : "Defeat_";
            EXPECT_TRUE(ending == prefix + "1" || ending == prefix + "2") << ending;
            seen.insert(ending);
            EXPECT_FALSE(a.GetBool("IsMoving"));
            EXPECT_FALSE(u->GetComponent<Visual::UnitAnimation>()->Enabled());
            // Stopping means the agent's goal is now the unit's own place. An enemy keeping its
            // old goal would be several units off, far outside the 0.3 allowed for drift.
            EXPECT_NEAR(glm::distance(u->Agent()->Destination(), u->Position()), 0.0f, 0.3f);
        }
    // Two endings with two poses each make four names; the set drops repeats.
    EXPECT_EQ(seen.size(), 4u) << "both poses of each ending come up among ten units";
    // The goal changes at once but the speed needs time to drop, hence a second before it is
    // measured.
    b.Step(60);
    for (UnitBehaviour* u : enemies)
        EXPECT_LT(u->CurrentSpeed(), 0.2f) << "stopped where it stood";
    const std::string held = AnimatorOf(*enemies[0]).CurrentStateName();
    b.Step(120);
    EXPECT_EQ(AnimatorOf(*enemies[0]).CurrentStateName(), held) << "nothing more is sent";
}

TEST_F(UnitAnimations, TheTankRollsFiresAndEndsOnItsTriggers) {
    // It rolls up to a foe out of reach, then fires at it.
    UnitBehaviour& roller = b.Spawn(tank, {0, 0, -10}, Team::Player);
    b.Spawn(raider, {0, 0, -2}, Team::Enemy).SetFinalDestination({0, 0, -2});
    b.Step(45);
    EXPECT_EQ(AnimatorOf(roller).CurrentStateName(), "Move");
    EXPECT_TRUE(AnimatorOf(roller).IsTriggerSet("MoveForwStart"))
        << "set every moving frame, taken once per rolling cycle";
    int frames = 0;
    // Up to five seconds, because the tank must first close the 8 units to its foe.
    while (!roller.IsAttacking() && frames++ < 300)
        b.Step();
    ASSERT_TRUE(roller.IsAttacking());
    b.Step(3);
    const std::string firing = AnimatorOf(roller).IsInTransition()
                                   ? AnimatorOf(roller).NextStateName()
                                   : AnimatorOf(roller).CurrentStateName();
    EXPECT_EQ(firing, "Fire");
    // A second tank, so that victory and defeat can be ended side by side. Only its driver being
    // switched off is checked here; the next test covers its pose.
    UnitBehaviour& gunner = b.Spawn(tank, {-10, 0, 0}, Team::Player);
    b.Step();

    End<Core::VictoryState>(roller);
    End<Core::DefeatState>(gunner);
    b.Step(2);
    EXPECT_EQ(AnimatorOf(roller).NextStateName(), "Victory");
    EXPECT_FALSE(roller.GetComponent<Visual::TankAnimation>()->Enabled());
    EXPECT_FALSE(gunner.GetComponent<Visual::TankAnimation>()->Enabled());
    b.Step(60);
    EXPECT_EQ(AnimatorOf(roller).CurrentStateName(), "Victory");
    EXPECT_LT(roller.CurrentSpeed(), 0.2f);
}

TEST_F(UnitAnimations, TheTankEndsADefeatOnIdle1OrIdle2) {
    std::set<std::string> seen;
    // The tanks are on one team with no foe present, so a "Fire" state seen here comes from the
    // defeat and not from shooting. Comparing whole sets demands both variants and rules out a
    // third.
    for (int i = 0; i < 12; ++i) {
        UnitBehaviour& unit = b.Spawn(tank, {-12.0f + 2 * i, 0, 0}, Team::Enemy);
        b.Step(2);
        End<Core::DefeatState>(unit);
        b.Step();
        Animator& a = AnimatorOf(unit);
        seen.insert(a.IsInTransition() ? a.NextStateName() : a.CurrentStateName());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Fire", "LookRound"})) << "Idle1 and Idle2";
}

TEST_F(UnitAnimations, AFrozenUnitHoldsItsPose) {
    UnitBehaviour& walker = b.Spawn(raider, {0, 0, -10}, Team::Enemy);
    walker.SetFinalDestination({0, 0, 10});
    b.Step(30);
    b.factory->FreezeAll(true);
    // Two frames let the freeze take hold before the time is sampled. From then on the comparison
    // is exact, so even one advancing frame would fail it.
    b.Step(2);
    const float time = AnimatorOf(walker).NormalizedTime();
    b.Step(30);
    EXPECT_EQ(AnimatorOf(walker).NormalizedTime(), time);
    b.factory->FreezeAll(false);
    b.Step(3);
    EXPECT_GT(AnimatorOf(walker).NormalizedTime(), time);
}

}  // namespace
