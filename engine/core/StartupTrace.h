#pragma once
// Where start-up time goes: named moments from the program's start to its first frames, noted
// when tracing is on and printed as one report.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class StartupTrace {
public:
    struct Moment {
        std::string phase;
        /// The machine's monotonic clock (CLOCK_MONOTONIC), nanoseconds: comparable between
        /// processes, so a parent that started this one can measure from its own launch.
        std::int64_t monotonicNs = 0;
    };

    /// Starts noting moments; the first is "loaded": when the program's code first ran (static
    /// initialisation, after the system loaded it and its libraries).
    static void Enable();
    static bool Enabled();
    /// Notes that `phase` has just ended; only its first ending counts. Nothing when off.
    static void Mark(std::string_view phase);
    static const std::vector<Moment>& Moments();
    /// One line per moment: the phase, its own milliseconds and the milliseconds since "loaded";
    /// then the same as one JSON line ({"startup": [{"phase", "ns"}, ...]}) for tools.
    static std::string Report();
};

}  // namespace Engine
