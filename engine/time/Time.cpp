/*
 * Serves time queries and settings from the TimeState of the current runtime, except for
 * wall-clock milliseconds, which come from that runtime's clock. BeginFrame turns one raw frame
 * step into the values the getters then report.
 */
#include "engine/time/Time.h"

#include <stdexcept>

#include "engine/platform/Runtime.h"

namespace Engine {
namespace {

TimeState& State() {
    return Runtime::Current().GetTime();
}

}  // namespace

float Time::DeltaTime() {
    return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
double Time::TimeSinceStart() {
    return State().time;
}
double Time::UnscaledTimeSinceStart() {
    return State().unscaledTime;
}
float Time::TimeScale() {
    return State().timeScale;
}

void Time::SetTimeScale(float scale) {
    // Written as a negated >= so that NaN, which fails every comparison, is rejected too.
    if (!(scale >= 0.0f)) throw std::invalid_argument("Time::SetTimeScale: scale must be >= 0");
    State().timeScale = scale;
}

std::uint64_t Time::FrameCount() {
    return State().frameCount;
}
int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
std::int64_t Time::RealtimeMilliseconds() {
    return Runtime::Current().GetClock().NowMilliseconds();
}

void TimeState::BeginFrame(float unscaledDt) {
    unscaledDeltaTime = unscaledDt;
    // Must precede the addition to time below, which uses this scaled step: 0.02 s at scale 0.5
    // adds 0.01.
    deltaTime = unscaledDt * timeScale;
    unscaledTime += unscaledDt;
    time += deltaTime;
    ++frameCount;
}

}  // namespace Engine
