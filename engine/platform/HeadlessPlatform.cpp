#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Clock.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Runtime.h"

namespace Engine {

std::uint64_t HeadlessPlatform::Run(Runtime& runtime, const HeadlessOptions& options) {
    std::uint64_t ran = 0;
    while (ran < options.frames && !runtime.QuitRequested() && !QuitSignals::Received()) {
        if (options.beforeFrame) options.beforeFrame(ran);
        if (options.clock) options.clock->AdvanceSeconds(options.dt);
        runtime.Frame(options.dt);
        ++ran;
        if (options.afterFrame && !options.afterFrame()) break;
    }
    return ran;
}

}  // namespace Engine
