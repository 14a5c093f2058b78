// The korvane executable: runs the game (for now the empty engine, headless).

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runtime.h"
#include "engine/time/Time.h"

int main() {
    Engine::Runtime runtime;
    Engine::Time::SetTargetFrameRate(60);
    Engine::HeadlessPlatform platform(runtime);
    std::uint64_t frames = platform.Run(10, 1.0f / 60.0f);
    std::printf(
        "korvane: the game is not assembled yet; ran the empty engine headless for %llu "
        "frames\n",
        static_cast<unsigned long long>(frames));
    return 0;
}
