/*
 * Advances the runtime by one step and then draws, each under its own profile scope, checking for
 * quit before and after.
 */
#include "engine/platform/AppLoop.h"

#include "engine/core/FrameProfile.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Runtime.h"

namespace Engine {

AppLoop::AppLoop(Runtime& runtime, std::function<void()> render)
    : _runtime(runtime), _render(std::move(render)) {}

bool AppLoop::Frame(float dt) {
    if (_runtime.QuitRequested() || QuitSignals::Received()) return false;
    {
        FrameProfile::Scope simulation(FramePart::Simulation);
        _runtime.Frame(dt);
    }
    ++_frames;
    // Drawn after end-of-frame destruction, so the picture never shows a destroyed object.
    if (_render) {
        FrameProfile::Scope drawing(FramePart::GlCalls);
        _render();
    }
    // A quit raised during this frame still lets it be drawn, then ends the loop without another
    // call.
    return !_runtime.QuitRequested() && !QuitSignals::Received();
}

}  // namespace Engine
