/*
 * Brackets the capacity between a count that fits and one that fails, then halves the gap. Since 0
 * means "none known" for both ends, minCount has to be at least 1.
 */
#include "bench/crowd/CapacitySearch.h"

#include <algorithm>

namespace CrowdBench {

Capacity SearchCapacity(const std::function<bool(int)>& fits, int start, int minCount, int maxCount,
                        double precision) {
    int n = std::clamp(start, minCount, maxCount);
    int lo = 0, hi = 0;  // lo fits (0: none known), hi fails (0: none known)
    if (fits(n)) {
        lo = n;
        while (lo < maxCount) {
            // Comparing with half the maximum caps the last doubling and keeps lo * 2 from
            // overflowing.
            n = lo > maxCount / 2 ? maxCount : lo * 2;
            if (!fits(n)) {
                hi = n;
                break;
            }
            lo = n;
        }
        if (!hi) return {lo, true};
    } else {
        hi = n;
        while (hi > minCount) {
            n = std::max(minCount, hi / 2);
            if (fits(n)) {
                lo = n;
                break;
            }
            hi = n;
        }
        if (!lo) return {0, false};
    }
    // With 64 fitting, 128 failing and precision 0.5, the gap of 64 exceeds 32, so 96 is tried.
    while (hi - lo > 1 && hi - lo > precision * lo) {
        const int mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return {lo, false};
}

}  // namespace CrowdBench
