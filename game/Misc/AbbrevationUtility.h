#pragma once
// The short form of an amount shown on screen: 1550 becomes "1.5K".

#include <string>

namespace Korvane::Misc {

class AbbrevationUtility {
public:
    /// Cuts (never rounds) to one decimal above 1000, and to a whole number below; single
    /// precision.
    static std::string AbbreviateNumber(float number);
};

}  // namespace Korvane::Misc
