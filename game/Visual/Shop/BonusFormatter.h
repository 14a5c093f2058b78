#pragma once
// The shop's text for a unit's bonus.

#include <string>

#include "game/Core/Units/Bonus.h"

namespace Korvane::Visual {

class BonusFormatter {
public:
    /// "+15% health" and the like: the value as a whole percentage, truncated in single
    /// precision. A type outside BonusTypes is an ArgumentError (out of range).
    static std::string Format(const Core::Bonus& bonus);
};

}  // namespace Korvane::Visual
