/*
 * Drives Runtime::Frame in a plain loop with a fixed step and no waiting, between two optional
 * callbacks.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Clock.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Runtime.h"

namespace Engine {

std::uint64_t HeadlessPlatform::Run(Runtime& runtime, const HeadlessOptions& options) {
    std::uint64_t ran = 0;
    // Nothing is drawn while the loop runs: the picture's own work waits until asked for.
    struct Undrawn {
        Runtime& runtime;
        bool was = runtime.FramesDrawn();
        // Also runs when a callback or the frame throws, so the runtime gets its earlier setting
        // back.
        ~Undrawn() { runtime.SetFramesDrawn(was); }
    } undrawn{runtime};
    runtime.SetFramesDrawn(false);
    while (ran < options.frames && !runtime.QuitRequested() && !QuitSignals::Received()) {
        if (options.beforeFrame) options.beforeFrame(ran);
        if (options.clock) options.clock->AdvanceSeconds(options.dt);
        runtime.Frame(options.dt);
        if (ran == 0) StartupTrace::Mark("first frame");
        // Counted before afterFrame is asked, so the frame that ends the loop is part of the
        // result.
        ++ran;
        if (options.afterFrame && !options.afterFrame()) break;
    }
    return ran;
}

}  // namespace Engine
