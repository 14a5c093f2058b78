#pragma once
// Wall-clock time, injectable so tests drive it by hand.

#include <cstdint>

namespace Engine {

class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since an arbitrary fixed origin; never goes backwards.
    virtual std::int64_t NowMilliseconds() const = 0;
};

/// The machine's monotonic clock.
class RealClock final : public Clock {
public:
    std::int64_t NowMilliseconds() const override;
};

/// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    std::int64_t NowMilliseconds() const override { return _now; }
    void Advance(std::int64_t milliseconds) { _now += milliseconds; }
    void AdvanceSeconds(double seconds) { _now += static_cast<std::int64_t>(seconds * 1000.0); }

private:
    std::int64_t _now = 0;
};

}  // namespace Engine
