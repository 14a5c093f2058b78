/*
 * Runs the game loop without a window and checks what ends it and what moves with it: a frame
 * limit, a callback that returns false, the game's own quit, or a quit signal. Run returns the
 * number of frames it made, counted afresh on each call.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <csignal>

#include "engine/platform/QuitSignals.h"
#include "engine/storage/KeyValueStore.h"

#include "engine/time/DelayedAction.h"
#include "engine/time/Time.h"
#include "support/TestRuntime.h"

TEST(HeadlessPlatform, RunsFixedStepsWithTheWallClockMovingAlong) {
    Testing::TestRuntime rt;
    rt.Empty();
    bool waited = false;
    Engine::ExecuteAfterDelay(1.0f, [&] { waited = true; });
    std::vector<std::uint64_t> seen;
    Engine::HeadlessOptions options;
    options.dt = 0.1f;
    options.frames = 12;
    // With the test's clock handed over, each frame moves it by dt too: 12 x 0.1 s gives the 1200
    // ms below.
    options.clock = rt.clock.get();
    options.beforeFrame = [&](std::uint64_t frame) { seen.push_back(frame); };
    EXPECT_EQ(Engine::HeadlessPlatform::Run(rt.runtime, options), 12u);
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen.back(), 11u);
    EXPECT_NEAR(Engine::Time::TimeSinceStart(), 1.2, 1e-5);
    EXPECT_EQ(rt.clock->NowMilliseconds(), 1200);
    EXPECT_TRUE(waited);  // a second of wall clock passed with the frames
}

TEST(HeadlessPlatform, StopsWhenToldOrWhenTheGameQuits) {
    Testing::TestRuntime rt;
    rt.Empty();
    int frames = 0;
    Engine::HeadlessOptions options;
    options.afterFrame = [&] { return ++frames < 5; };
    EXPECT_EQ(Engine::HeadlessPlatform::Run(rt.runtime, options), 5u);
    // The counter goes on from 5, so the quit at 8 comes in the third frame of this second run.
    options.afterFrame = [&] {
        if (++frames == 8) rt.runtime.Quit();
        return true;
    };
    EXPECT_EQ(Engine::HeadlessPlatform::Run(rt.runtime, options), 3u);
}

// SIGINT, SIGTERM and SIGHUP stop the loop between frames; the quit that follows saves.
TEST(HeadlessPlatform, AQuitSignalStopsTheLoopAndTheQuitSaves) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        Testing::TempDir dir;
        Testing::TestRuntime rt(dir.Path());
        rt.Empty();
        // Must come before the raise, as the default action of these signals ends the process.
        Engine::QuitSignals::Install();
        Engine::HeadlessOptions options;
        options.frames = 100;
        options.beforeFrame = [&](std::uint64_t frame) {
            // Raised before frame 3, yet that frame is still finished: frames 0 to 3 make 4.
            if (frame == 3) std::raise(signal);
        };
        EXPECT_EQ(Engine::HeadlessPlatform::Run(rt.runtime, options), 4u) << signal;
        EXPECT_EQ(Engine::QuitSignals::Received(), signal);
        Engine::KeyValueStore::Current().SetInt("Level", 5);
        rt.runtime.Quit();
        // The received signal outlives the runtime, so it is cleared before the next one's turn.
        Engine::QuitSignals::Reset();
        EXPECT_NE(rt.runtime.Data().ReadText("preferences.json").value_or("").find("Level"),
                  std::string::npos);
    }
}
