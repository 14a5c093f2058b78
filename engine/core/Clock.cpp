/*
 * Reads the steady clock, so adjusting the system's time does not disturb it.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace Engine {

std::int64_t RealClock::NowMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Engine
