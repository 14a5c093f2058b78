#pragma once
// The back end without a window: runs the frame loop at a fixed step, as fast as it can, with
// the wall clock (when it is a manual one) moving with the frames.

#include <cstdint>
#include <functional>
#include <limits>

namespace Engine {

class ManualClock;
class Runtime;

struct HeadlessOptions {
    /// Seconds per frame.
    float dt = 1.0f / 60.0f;
    /// Frames at most; the loop also ends when the runtime is asked to quit or a quit signal
    /// came (QuitSignals).
    std::uint64_t frames = std::numeric_limits<std::uint64_t>::max();
    /// Advanced by `dt` before every frame, so wall-clock waits keep their game-time length.
    ManualClock* clock = nullptr;
    /// Before each frame (scripted input, autoplay); `frame` counts from 0.
    std::function<void(std::uint64_t frame)> beforeFrame;
    /// After each frame; returning false ends the loop.
    std::function<bool()> afterFrame;
};

class HeadlessPlatform {
public:
    /// Runs frames as `options` say, marked as not drawn (Runtime::FramesDrawn) for the while;
    /// returns how many ran.
    static std::uint64_t Run(Runtime& runtime, const HeadlessOptions& options);
};

}  // namespace Engine
