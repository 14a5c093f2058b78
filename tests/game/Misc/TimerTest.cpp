/*
 * Checks countdown timing at two levels. The first tests drive a bare Timer by hand with Tick and
 * compare its remaining time and callback count. The later ones step a whole test runtime, where
 * components and a delayed action count down with the frames and the test looks at their effects
 * on objects and captured variables.
 */
#include "game/Misc/Timer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/Misc/DelayedAction.h"
#include "game/Misc/DestroyAfterTime.h"
#include "game/Misc/TimerBehaviour.h"
#include "support/TestRuntime.h"

using Korvane::Misc::Timer;

TEST(Timer, OneShotFiresOnceAndStaysStoppedAfterReset) {
    int fired = 0;
    Timer timer(1.0f, false, [&] { ++fired; });
    timer.Tick(0.4f);
    timer.Tick(0.4f);
    EXPECT_EQ(fired, 0);
    timer.Tick(0.4f);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(timer.RemainingTime(), -0.2f, 1e-5f);
    timer.Tick(5.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(timer.RemainingTime(), -0.2f, 1e-5f);  // a stopped timer ignores ticks

    // Reset refills the time to 1.0 but does not start the timer again, so the 2.0 tick below
    // fires nothing.
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.RemainingTime(), 1.0f);
    timer.Tick(2.0f);
    EXPECT_EQ(fired, 1);
}

TEST(Timer, PeriodicCarriesOvershootAndFiresAtMostOncePerTick) {
    int fired = 0;
    float seenRemaining = 1.0f;
    // The callback needs the timer that is still being built, so it reads this pointer, which must
    // be set before the first Tick.
    Timer* self = nullptr;
    Timer timer(0.2f, true, [&] {
        ++fired;
        seenRemaining = self->RemainingTime();
    });
    self = &timer;
    timer.Tick(0.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(seenRemaining, -0.3f, 1e-5f);  // the callback sees the timer as it fired
    // The tick takes 0.2 to -0.3 and fires, then one interval is added: -0.3 + 0.2 = -0.1. Being
    // still below zero, it fires again on a tick of 0.
    EXPECT_NEAR(timer.RemainingTime(), -0.1f, 1e-5f);
    timer.Tick(0.0f);
    EXPECT_EQ(fired, 2);  // catching up
    EXPECT_NEAR(timer.RemainingTime(), 0.1f, 1e-5f);
}

TEST(Timer, ATickOfExactlyTheRemainingTimeFiresAndZeroIntervalFiresEveryTick) {
    int fired = 0;
    // 0.25 has an exact binary form, so the subtraction gives exactly zero and tests the boundary
    // itself.
    Timer exact(0.25f, false, [&] { ++fired; });
    exact.Tick(0.25f);
    EXPECT_EQ(fired, 1);

    int every = 0;
    Timer zero(0.0f, true, [&] { ++every; });
    for (int i = 0; i < 3; ++i)
        zero.Tick(0.001f);
    EXPECT_EQ(every, 3);
    Timer empty(0.1f, true, nullptr);
    empty.Tick(1.0f);                               // no callback is fine
    EXPECT_NEAR(empty.ElapsedTime(), 0.9f, 1e-5f);  // one period carried: -0.9 + 0.1
}

TEST(TimerComponents, TimerBehaviourRunsActionsAndDestroyAfterTimeRemovesItsObject) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    auto& host = scene.CreateGameObject("host");
    // The object stays inactive until its component's fields are filled in, so it never runs with
    // default settings.
    host.SetActive(false);
    auto& behaviour = host.AddComponent<Korvane::Misc::TimerBehaviour>();
    behaviour.Interval = 0.5f;
    behaviour.IsPeriodic = true;
    std::vector<int> calls;
    behaviour.Actions = {[&] { calls.push_back(1); }, [&] { calls.push_back(2); }};
    host.SetActive(true);

    auto& doomed = scene.CreateGameObject("doomed");
    doomed.SetActive(false);
    doomed.AddComponent<Korvane::Misc::DestroyAfterTime>().Delay = 0.3f;
    doomed.SetActive(true);
    // The Ref turns false once the object is destroyed; the plain reference must not be used after
    // that.
    Engine::Ref<Engine::GameObject> doomedRef = &doomed;

    rt.Step(1, 0.1f);  // Start frame: no Update yet
    // Three updates of 0.1 s use up the 0.3 s delay. Two more make 0.5 s, one full interval, so
    // each action has run once, in list order.
    rt.Step(3, 0.1f);
    EXPECT_FALSE(doomedRef);
    rt.Step(2, 0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    behaviour.SetEnabled(false);  // a disabled owner stands its timer still
    rt.Step(10, 0.1f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(GameDelayedAction, StillRunsAfterItsComponentWasDisabled) {
    Testing::TestRuntime rt;
    auto& host = rt.Empty().CreateGameObject("host");
    auto& component = host.AddComponent<Korvane::Misc::TimerBehaviour>();
    bool ran = false;
    Korvane::Misc::ExecuteAfterDelay(2.0f, [&] { ran = true; });
    component.SetEnabled(false);
    host.SetActive(false);
    rt.StepSeconds(1.9f);
    EXPECT_FALSE(ran);
    rt.StepSeconds(0.2f);
    EXPECT_TRUE(ran);
}
