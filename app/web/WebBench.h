#pragma once
// The page's benchmark (index.html?bench=N): the battle scene with N units of both armies standing
// on the first location, as the desktop's bench_render sets it up, and the cost of its frames
// reported in the page's status under "bench".

#include <string>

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
    int _units = 0;
    int _seen = 0;
    int _measured = 0;
    double _workMs = 0.0;
    double _intervalMs = 0.0;
    double _drawCalls = 0.0;
    double _lastStamp = -1.0;
};

}  // namespace Korvane::Web
