/*
 * Exercises coroutine routines owned by a component. Starting one runs it at once up to its first
 * wait; after that the scheduler resumes it during later frames until it ends, throws or is
 * stopped. The routines write to a log in their owner, and the tests compare that log after each
 * batch of frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "support/TestRuntime.h"

namespace {

class Runner : public Engine::Component {
public:
    std::vector<std::string> log;

    Engine::Routine Waits(float seconds) {
        log.push_back("begin");
        co_await Engine::WaitForSeconds{seconds};
        log.push_back("after wait");
        co_await Engine::NextFrame{};
        log.push_back("next frame");
    }
    // The counter lives in the coroutine's frame and so survives each wait. The loop has no exit:
    // only stopping the routine or losing its owner ends it.
    Engine::Routine Forever() {
        for (int i = 0;; ++i) {
            log.push_back("tick" + std::to_string(i));
            co_await Engine::NextFrame{};
        }
    }
    Engine::Routine Inner() {
        log.push_back("inner begin");
        co_await Engine::NextFrame{};
        log.push_back("inner end");
    }
    Engine::Routine Outer() {
        co_await Inner();
        log.push_back("outer after inner");
    }
    // The wait comes first so that the exception is thrown while the scheduler resumes the
    // routine, not inside StartRoutine.
    Engine::Routine Throws() {
        co_await Engine::NextFrame{};
        throw std::runtime_error("boom");
    }
};

class Routines : public ::testing::Test {
protected:
    Runner& MakeRunner() { return rt.Empty().CreateGameObject("runner").AddComponent<Runner>(); }
    Testing::TestRuntime rt;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(Routines, WaitForSecondsUsesGameTimeAndResumesInALaterFrame) {
    Runner& r = MakeRunner();
    r.StartRoutine(r.Waits(0.5f));
    EXPECT_EQ(r.log, Log{"begin"});  // runs at once to its first wait
    // Four steps give 0.4 s of the 0.5 s. The paused steps add nothing, and the fifth running step
    // completes the wait.
    rt.Step(4, 0.1f);
    EXPECT_EQ(r.log, Log{"begin"});
    Engine::Time::SetTimeScale(0.0f);
    rt.Step(20, 0.1f);  // paused: game time stands still
    EXPECT_EQ(r.log, Log{"begin"});
    Engine::Time::SetTimeScale(1.0f);
    rt.Step(1, 0.1f);
    EXPECT_EQ(r.log, (Log{"begin", "after wait"}));
    rt.Step(1, 0.1f);
    EXPECT_EQ(r.log, (Log{"begin", "after wait", "next frame"}));
    EXPECT_EQ(rt.runtime.Routines().Count(), 0u);
}

TEST_F(Routines, ZeroWaitStillResumesNextFrame) {
    Runner& r = MakeRunner();
    r.StartRoutine(r.Waits(0.0f));
    EXPECT_EQ(r.log, Log{"begin"});
    rt.Step();
    EXPECT_EQ(r.log, (Log{"begin", "after wait"}));
}

TEST_F(Routines, StopAndDeactivationStopButDisablingDoesNot) {
    Runner& r = MakeRunner();
    Engine::RoutineId id = r.StartRoutine(r.Forever());
    rt.Step();
    r.SetEnabled(false);  // a disabled component keeps its routines
    rt.Step();
    // tick0 comes from the start itself, tick1 from the first frame and tick2 from the frame with
    // the component disabled.
    EXPECT_EQ(r.log, (Log{"tick0", "tick1", "tick2"}));
    r.StopRoutine(id);
    rt.Step();
    EXPECT_EQ(r.log.size(), 3u);

    r.StartRoutine(r.Forever());
    // Deactivation ends the routine for good; activating the object again does not resume it.
    r.gameObject().SetActive(false);
    r.gameObject().SetActive(true);
    rt.Step(3);
    EXPECT_EQ(r.log.size(), 4u);  // only the first tick of the second routine ran
}

TEST_F(Routines, DestroyingTheOwnerStopsItsRoutines) {
    Runner& r = MakeRunner();
    r.StartRoutine(r.Forever());
    Engine::Destroy(&r.gameObject());
    rt.Step(3);
    // The runner may be gone by now, so the scheduler is asked and not its log.
    EXPECT_EQ(rt.runtime.Routines().Count(), 0u);
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    Runner& r = MakeRunner();
    r.StartRoutine(r.Outer());
    EXPECT_EQ(r.log, Log{"inner begin"});
    // The outer routine goes on in the same frame in which the inner one ends.
    rt.Step();
    EXPECT_EQ(r.log, (Log{"inner begin", "inner end", "outer after inner"}));
}

TEST_F(Routines, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    Engine::LogCapture capture;
    Runner& r = MakeRunner();
    r.StartRoutine(r.Throws());
    r.StartRoutine(r.Forever());
    rt.Step(2);
    EXPECT_EQ(capture.Count(Engine::LogKind::Error, "boom"), 1);
    // Start gives tick0 and the two frames tick1 and tick2, so the failure cost this routine no
    // frame.
    EXPECT_EQ(r.log.back(), "tick2");
}
