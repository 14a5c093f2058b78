#include "engine/platform/HeadlessPlatform.h"

#include "engine/platform/Runtime.h"

namespace Engine {

std::uint64_t HeadlessPlatform::Run(std::uint64_t frames, float dt,
                                    const std::function<bool()>& afterFrame) {
    std::uint64_t ran = 0;
    while (ran < frames && !_runtime.QuitRequested()) {
        _runtime.Frame(dt);
        ++ran;
        if (afterFrame && !afterFrame()) break;
    }
    return ran;
}

std::uint64_t HeadlessPlatform::RunSteps(const std::vector<float>& steps) {
    std::uint64_t ran = 0;
    for (float dt : steps) {
        if (_runtime.QuitRequested()) break;
        _runtime.Frame(dt);
        ++ran;
    }
    return ran;
}

}  // namespace Engine
