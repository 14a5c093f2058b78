#pragma once
// The plain decimal text of an amount: no exponent, no more decimals than it needs.

#include <string>

namespace Korvane::Misc {

class DecimalText {
public:
    /// The fewest decimals that read back as the same float: 120 gives "120", 12.5 gives "12.5",
    /// 0.1 gives "0.1". Never an exponent ("1.2e+02").
    static std::string Shortest(float value);
};

}  // namespace Korvane::Misc
