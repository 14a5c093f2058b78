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
    std::int64_t NowMilliseconds() const override {
        return static_cast<std::int64_t>(_nowSeconds * 1000.0 + 1e-6);
    }
    void Advance(std::int64_t milliseconds) {
        _nowSeconds += static_cast<double>(milliseconds) / 1000.0;
    }
    /// Fractions of a millisecond add up across calls.
    void AdvanceSeconds(double seconds) { _nowSeconds += seconds; }
    /// The exact time, so another clock can be set to go on from it (replays).
    double Seconds() const { return _nowSeconds; }
    void SetSeconds(double seconds) { _nowSeconds = seconds; }

private:
    double _nowSeconds = 0.0;
};

}  // namespace Engine
