#pragma once
// The player's two currencies; the value names are part of saved preference keys.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Errors.h"

namespace Korvane::Core {

/// `Soft` is money, `Hard` is crystals.
enum class Currencies { Soft = 0, Hard = 1 };

inline constexpr std::array<Currencies, 2> ALL_CURRENCIES{Currencies::Soft, Currencies::Hard};

inline constexpr std::array<std::pair<std::string_view, Currencies>, 2> CURRENCY_NAMES{
    {{"Soft", Currencies::Soft}, {"Hard", Currencies::Hard}}};

/// The value's name; an impossible value is an argument error.
inline std::string_view NameOf(Currencies currency) {
    for (const auto& [name, value] : CURRENCY_NAMES)
        if (value == currency) return name;
    throw Engine::ArgumentError("Currencies out of range: " +
                                std::to_string(static_cast<int>(currency)));
}

}  // namespace Korvane::Core
