#pragma once
// The back end without a window: runs the frame loop at fixed or scripted steps.

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class Runtime;

class HeadlessPlatform {
public:
    explicit HeadlessPlatform(Runtime& runtime) : _runtime(runtime) {}

    /// Runs `frames` frames of `dt` seconds, or until the runtime is asked to quit.
    /// `afterFrame` (optional) runs after each frame and may return false to stop.
    /// Returns the number of frames run.
    std::uint64_t Run(std::uint64_t frames, float dt, const std::function<bool()>& afterFrame = {});
    /// Runs one frame per step of `steps`.
    std::uint64_t RunSteps(const std::vector<float>& steps);

private:
    Runtime& _runtime;
};

}  // namespace Engine
