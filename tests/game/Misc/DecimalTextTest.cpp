/*
 * Checks that DecimalText::Shortest writes a float in plain digits, with no exponent even for 1e7
 * and no padding zeros.
 */
#include "game/Misc/DecimalText.h"

#include <gtest/gtest.h>

namespace Korvane::Misc {
namespace {

TEST(DecimalText, ShortestIsPlainDecimalWithNoMoreDecimalsThanItNeeds) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},       {2.0f, "2"},       {15.0f, "15"},         {100.0f, "100"},
        {120.0f, "120"},   {1000.0f, "1000"}, {123456.0f, "123456"}, {1e7f, "10000000"},
        {1.5f, "1.5"},     {12.5f, "12.5"},   {0.1f, "0.1"},         {0.25f, "0.25"},
        {99.99f, "99.99"}, {-120.0f, "-120"}, {1e-3f, "0.001"},
    };
    for (auto [value, expected] : cases) {
        EXPECT_EQ(DecimalText::Shortest(value), expected) << value;
        // The short text must still be exact: "0.1" has to read back through strtof as 0.1f
        // itself.
        EXPECT_EQ(std::strtof(DecimalText::Shortest(value).c_str(), nullptr), value) << value;
    }
}

}  // namespace
}  // namespace Korvane::Misc
