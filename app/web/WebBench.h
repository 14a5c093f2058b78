#pragma once
// The page's benchmark (index.html?bench=N): the battle scene with N units of both armies standing
// on the first location, as the desktop's bench_render sets it up, and the cost of its frames
// reported in the page's status under "bench".
//
// Frames are measured twice: first plainly (workMs: the frame's own work, the mean and the
// median frame's; the median stands up to a busy machine, where a frame now and then waits for
// the processor), then with the frame profile on (profile: each part's mean ms, and the profiled
// frames' own mean workMs, which the clock reads make slightly larger). Parts are means: the
// browser's clock is coarse (0.1 ms), and only the mean of many readings sees below it.

#include <array>
#include <string>

#include "engine/core/FrameProfile.h"
#include "engine/render/gl/Renderer.h"

namespace Engine {
class Runtime;
}

namespace Korvane::Web {

class WebBench {
public:
    static constexpr int WARM_UP_FRAMES = 10;  // the first frames upload meshes and build caches
    static constexpr int MEASURED_FRAMES = 120;

    /// The units asked for by the page's address, or 0 without a benchmark.
    static int UnitsAsked();

    /// After the battle scene has loaded: the camera's glide, then the units.
    void Start(Engine::Runtime& runtime, int units);
    void AfterFrame(const Engine::FrameStats& stats, double workMs);
    /// A JSON object's text.
    std::string Report() const;

private:
    struct Totals {
        int frames = 0;
        double workMs = 0.0;
        double intervalMs = 0.0;
        double drawCalls = 0.0;
        std::array<double, MEASURED_FRAMES> frameWorkMs{};
    };
    static double Mean(const double* values, int count);
    static double Median(const double* values, int count);
    bool Done() const { return _profiled.frames >= MEASURED_FRAMES; }

    int _units = 0;
    int _seen = 0;
    Totals _plain;
    Totals _profiled;
    // Each profiled frame's time per part, ms.
    std::array<std::array<double, MEASURED_FRAMES>, Engine::FrameProfile::PART_COUNT> _partsMs{};
    double _lastStamp = -1.0;
};

}  // namespace Korvane::Web
