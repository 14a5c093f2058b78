#pragma once
// Where a drawn frame's time goes, by part (simulation, animation, interface layout and drawing,
// scene submission, GL calls, the page's own work), for benchmarks. Off by default: a scope then
// costs one test of a flag.
//
// Time is exclusive: a part entered inside another pauses the outer one, so the parts add up
// to the frame's measured time.
//
//     FrameProfile::SetEnabled(true);
//     { FrameProfile::Scope scope(FramePart::Animation); ... }
//     double ms = FrameProfile::Milliseconds(FramePart::Animation);

#include <array>
#include <chrono>

namespace Engine {

enum class FramePart {
    Simulation,
    Animation,
    InterfaceLayout,
    InterfaceDrawing,
    SceneSubmission,
    GlCalls,
    Page,
    Count
};

class FrameProfile {
public:
    static constexpr int PART_COUNT = static_cast<int>(FramePart::Count);

    static bool Enabled() { return s_enabled; }
    /// Turning it on or off clears the totals.
    static void SetEnabled(bool enabled);
    /// Time spent in the part since it was last cleared, ms.
    static double Milliseconds(FramePart part);
    static void Clear();
    /// A short lower-case name ("interface layout").
    static const char* Name(FramePart part);

    class Scope {
    public:
        explicit Scope(FramePart part) : _active(s_enabled) {
            if (_active) _outer = Enter(part);
        }
        ~Scope() {
            if (_active) Leave(_outer);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool _active;
        int _outer = -1;
    };

private:
    using ClockType = std::chrono::steady_clock;
    /// Charges the running part up to now and makes `part` the running one; returns the outer.
    static int Enter(FramePart part);
    static void Leave(int outer);
    static void ChargeUntil(ClockType::time_point now);

    static inline bool s_enabled = false;
    static inline int s_running = -1;
    static inline ClockType::time_point s_since{};
    static inline std::array<double, PART_COUNT> s_totalsMs{};
};

}  // namespace Engine
