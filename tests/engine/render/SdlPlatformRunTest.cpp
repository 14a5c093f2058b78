// The window back end's loop: touches reach Input, focus and closing reach the runtime.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/OffscreenRun.h"

namespace {

// Drives the real loop by pushing SDL events from the hook that runs before a frame, then checks
// what came out at the game's end. The frame numbers leave gaps between an event and the check on
// it, so the loop has time to pass it on.
TEST(SdlPlatformRun, FingersFocusAndCloseReachTheGame) {
    REQUIRE_OFFSCREEN_GL();
    Testing::TestRuntime rt;
    std::vector<bool> focus;
    int quits = 0;
    int touches = 0;
    glm::vec2 touchAt(0.0f);
    rt.runtime.OnApplicationFocus.Add([&](bool f) { focus.push_back(f); });
    rt.runtime.OnQuit.Add([&] { ++quits; });

    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.frames = 50;
    options.fixedDt = 1.0f / 60.0f;
    options.renderer.fontsDirectory = KORVANE_ASSETS_DIR "/fonts";
    Testing::TempDir dir;
    options.screenshotPath = dir.Path() / "closed.png";
    std::uint64_t framesRun = 0;
    options.beforeFrame = [&](Engine::Runtime&, std::uint64_t frame) {
        // Frames count from 0, so this holds the number of frames begun.
        framesRun = frame + 1;
        SDL_Event e{};
        if (frame == 1) {
            e.type = SDL_FINGERDOWN;
            e.tfinger.fingerId = 4;
            e.tfinger.x = 0.5f;
            e.tfinger.y = 0.25f;
            SDL_PushEvent(&e);
        } else if (frame == 4) {
            touches = Engine::Input::TouchCount();
            // The finger pushed at frame 1 was never lifted, so it still counts as a touch here.
            // The position is read only if a touch exists, so a lost event shows up as a wrong
            // count.
            if (touches > 0) touchAt = Engine::Input::GetTouch(0).position;
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
        } else if (frame == 6) {
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
    };
    EXPECT_EQ(Engine::SdlPlatform::Run(rt.runtime, options), 0);
    EXPECT_EQ(touches, 1);
    // 0.5 * 540 = 270, and (1 - 0.25) * 960 = 720 measured from the bottom, at the default window
    // size.
    EXPECT_EQ(touchAt, glm::vec2(270, 720));
    EXPECT_EQ(focus, std::vector<bool>{false});
    EXPECT_EQ(quits, 1);
    // The quit event is pushed before frame 6, the seventh, which still runs; the limit of 50 is
    // never reached.
    EXPECT_EQ(framesRun, 7u) << "closing the window did not end the loop";
    // Closed between frames: the picture is drawn again for the screenshot, not read from a
    // swapped buffer. With no camera it is the sky: blue above, paler below.
    auto picture = Engine::PixelBuffer::LoadPng(options.screenshotPath);
    EXPECT_GT(picture.MeanColor({0, 0, 540, 40}).z, 200.0);
    // Row 0 is the top of the picture. The paler sky at the bottom has more red in it than the
    // blue at the top.
    EXPECT_GT(picture.MeanColor({0, 920, 540, 960}).x, picture.MeanColor({0, 0, 540, 40}).x);
}

TEST(SdlPlatformRun, AnUnusableFontsFolderFailsTheRunWithItsName) {
    REQUIRE_OFFSCREEN_GL();
    Testing::TestRuntime rt;
    Engine::LogCapture log;
    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.frames = 1;
    options.renderer.fontsDirectory = "/nonexistent/fonts";
    EXPECT_EQ(Engine::SdlPlatform::Run(rt.runtime, options), 1);
    EXPECT_TRUE(log.Contains("/nonexistent/fonts"));
    EXPECT_TRUE(rt.runtime.QuitRequested());
}

}  // namespace
