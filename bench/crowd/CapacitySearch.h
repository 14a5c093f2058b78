#pragma once
// The largest agent count that still fits a frame budget: doubling, then bisection.

#include <functional>

namespace CrowdBench {

struct Capacity {
    /// The largest count found to fit; 0 when not even `minCount` fits.
    int agents = 0;
    /// True when `maxCount` itself fits: the real capacity may be higher.
    bool atLimit = false;
};

/// Assumes `fits` holds up to some count and fails beyond it. From `start` it doubles while the
/// count fits (halves while it does not), then bisects until the bracket is within `precision`
/// (a fraction of the lower end) or one agent. Every count is asked at most once.
Capacity SearchCapacity(const std::function<bool(int)>& fits, int start, int minCount, int maxCount,
                        double precision);

}  // namespace CrowdBench
