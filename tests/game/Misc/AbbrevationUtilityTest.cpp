/*
 * Pins down how amounts are shortened for display: each factor of a thousand moves on to the next
 * suffix, from K, M, B and T to AA, AB and so on.
 */
#include "game/Misc/AbbrevationUtility.h"

#include <gtest/gtest.h>

namespace Korvane::Misc {
namespace {

TEST(AbbrevationUtility, AbbreviateNumberCutsToOneDecimalWithTheSuffix) {
    // The cut goes downwards and not towards zero, so 1550 gives 1.5K but -1550 gives -1.6K. Below
    // a thousand no decimal is shown.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},          {0.99f, "0"},          {12.0f, "12"},         {999.0f, "999"},
        {999.7f, "999"},      {1000.0f, "1.0K"},     {1099.0f, "1.0K"},     {1100.0f, "1.1K"},
        {1550.0f, "1.5K"},    {123456.0f, "123.4K"}, {999999.0f, "999.9K"}, {1000000.0f, "1.0M"},
        {1234567.0f, "1.2M"}, {2.5e9f, "2.5B"},      {1e12f, "1.0T"},       {1e15f, "1.0AA"},
        {1e18f, "1.0AB"},     {1e21f, "1.0AC"},      {1e24f, "1.0AD"},      {-0.5f, "-1"},
        {-12.0f, "-12"},      {-1550.0f, "-1.6K"},   {-1000.0f, "-1.0K"},
    };
    for (auto [number, expected] : cases)
        EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(number), expected) << "number " << number;
}

// The cut value saturates at the 32-bit range (shown in single precision) rather than overflowing.
TEST(AbbrevationUtility, AmountsBeyondThe32BitRangeSaturate) {
    // AD is still the suffix here, which leaves 3e14 to show. Capped at 2147483647 tenths that is
    // 214748364.7, and the nearest float is 214748368.
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(3e38f), "214748368.0AD");
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(-3e38f), "-214748368.0AD");
}

}  // namespace
}  // namespace Korvane::Misc
