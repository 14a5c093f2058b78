#pragma once
// One step of an application's frame loop, the same for every windowed back end: the runtime's
// frame, then drawing. The SDL back end calls Frame() in its loop; the web back end calls it from
// the browser's animation-frame callback.

#include <cstdint>
#include <functional>

namespace Engine {

class Runtime;

class AppLoop {
public:
    /// `render` draws the finished frame (may be empty: nothing is drawn).
    AppLoop(Runtime& runtime, std::function<void()> render);

    /// Runs the runtime's frame of `dt` seconds (unscaled), then `render`. Returns false once the
    /// runtime has been asked to quit or a quit signal came: the caller stops calling and shuts
    /// down.
    bool Frame(float dt);
    std::uint64_t FramesRun() const { return _frames; }

private:
    Runtime& _runtime;
    std::function<void()> _render;
    std::uint64_t _frames = 0;
};

}  // namespace Engine
