#pragma once
// The frame clock of the current runtime: scaled and unscaled steps, frame count, frame rate.

#include <cstdint>

namespace Engine {

class Time {
public:
    /// Scaled duration of the current frame, seconds.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Scaled seconds since the runtime started (the clock routines wait on).
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    /// 0 pauses game time; negative values are rejected.
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// Frames begun since the runtime started; 0 before the first frame.
    static std::uint64_t FrameCount();
    /// Frames per second the window back end caps at; -1 means uncapped.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Wall-clock milliseconds from the runtime's clock.
    static std::int64_t RealtimeMilliseconds();
};

/// The state behind Time, one per runtime.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;

    void BeginFrame(float unscaledDt);
};

}  // namespace Engine
