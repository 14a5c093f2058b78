#pragma once
// Composite format strings: "{0}" and "{1}" in a pattern are replaced by the arguments' text.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Text form of a value as labels and log lines show it.
template <typename T>
std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

/// Replaces each "{N}" with argument N; "{{" and "}}" are literal braces; an index without an
/// argument is left as it stands.
std::string FormatWith(std::string_view pattern, const std::vector<std::string>& args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatWith(pattern, {ToText(args)...});
}

}  // namespace Engine
