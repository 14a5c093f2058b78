#pragma once
// Runs a scene through the real window back end on SDL's offscreen driver (Mesa, no X server)
// and hands back the last frame's picture and draw statistics.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/PixelBuffer.h"
#include "support/TestRuntime.h"

namespace Testing {

struct OffscreenResult {
    int exitCode = -1;
    Engine::PixelBuffer picture;
    std::vector<Engine::FrameStats> frames;
};

/// Skips only where the machine has no GL at all; a machine with GL but no working offscreen
/// driver fails, so a broken set-up never passes as skipped.
#define REQUIRE_OFFSCREEN_GL()                                                              \
    do {                                                                                    \
        if (auto why = Engine::SdlPlatform::VideoUnavailable("offscreen")) {                \
            if (!Engine::SdlPlatform::GlLibrariesPresent())                                 \
                GTEST_SKIP() << "no EGL/GLES libraries on this machine: " << *why;          \
            FAIL() << "GL is installed but SDL's offscreen driver does not work: " << *why; \
        }                                                                                   \
    } while (false)

struct OffscreenOptions {
    /// The game's sprites, added to the atlas before packing.
    std::function<void(Engine::SpriteAtlas&)> addSprites;
};

/// Builds a scene with `build`, runs `frames` frames at 1/60 s in a window of `size` pixels and
/// returns the last picture (top row first) and every frame's statistics.
inline OffscreenResult RunOffscreen(TestRuntime& rt,
                                    const std::function<void(Engine::Scene&)>& build,
                                    int frames = 2, glm::ivec2 size = {540, 960},
                                    const OffscreenOptions& extra = {}) {
    OffscreenResult result;
    TempDir dir;
    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.width = size.x;
    options.height = size.y;
    options.frames = static_cast<std::uint64_t>(frames);
    options.fixedDt = 1.0f / 60.0f;
    options.screenshotPath = dir.Path() / "frame.png";
    options.renderer.fontsDirectory = KORVANE_ASSETS_DIR "/fonts";
    options.renderer.addSprites = extra.addSprites;
    options.onStart = [&](Engine::Runtime& runtime) {
        int index = runtime.Scenes().RegisterScene("Offscreen", build);
        runtime.Scenes().LoadScene(index);
    };
    options.afterFrame = [&](const Engine::FrameStats& stats) { result.frames.push_back(stats); };
    result.exitCode = Engine::SdlPlatform::Run(rt.runtime, options);
    if (result.exitCode == 0) {
        result.picture = Engine::PixelBuffer::LoadPng(options.screenshotPath);
        // KORVANE_KEEP_PICTURES=<folder> keeps every picture for a look by eye.
        if (const char* keep = std::getenv("KORVANE_KEEP_PICTURES")) {
            static int count = 0;
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            result.picture.SavePng(
                std::filesystem::path(keep) /
                (std::string(test->name()) + "-" + std::to_string(count++) + ".png"));
        }
    }
    return result;
}

}  // namespace Testing
