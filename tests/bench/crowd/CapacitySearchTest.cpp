/*
 * Runs the capacity search against a predicate with a known limit, then checks the answer, the
 * number of counts tried and the at-limit flag.
 */
#include "bench/crowd/CapacitySearch.h"

#include <gtest/gtest.h>

#include <set>

namespace CrowdBench {
namespace {

TEST(SearchCapacity, BracketsTheLargestFittingCountWithinThePrecision) {
    struct Case {
        int capacity;  // the largest count that fits; 0: none does
        int start;
        int maxCount;
    };
    const Case cases[] = {
        {1000, 1000, 100000}, {1999, 1000, 100000},   {2000, 1000, 100000},   {2001, 1000, 100000},
        {37, 1000, 100000},   {1, 1000, 100000},      {123456, 8000, 262144}, {5000, 8000, 262144},
        {0, 1000, 100000},    {100000, 1000, 100000},
    };
    for (const Case& c : cases) {
        std::set<int> asked;
        bool askedTwice = false;
        const Capacity found = SearchCapacity(
            [&](int n) {
                // The second member is false for a count already in the set, so a single repeat
                // sets the flag for good.
                askedTwice = askedTwice || !asked.insert(n).second;
                return n <= c.capacity;
            },
            c.start, 1, c.maxCount, 0.05);
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", start " << c.start);
        EXPECT_FALSE(askedTwice);
        EXPECT_LT(asked.size(), 30u);
        EXPECT_LE(found.agents, c.capacity);
        // Capacity 1000 allows answers from 949 to 1000, while capacity 0 allows none above 0.
        EXPECT_GE(found.agents, c.capacity * 0.95 - 1);
        EXPECT_EQ(found.atLimit, c.capacity >= c.maxCount);
    }
}

}  // namespace
}  // namespace CrowdBench
