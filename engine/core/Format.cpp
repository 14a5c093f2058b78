/*
 * Copies a pattern into a new string, swapping numbered placeholders for text from a list;
 * whatever is not a valid placeholder is copied as it stands.
 */
#include "engine/core/Format.h"

namespace Engine {

std::string FormatWith(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Doubled braces are tested first, so "{{0}}" gives "{0}" and argument 0 is not looked up.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view index = pattern.substr(i + 1, close - i - 1);
                bool digits = index.find_first_not_of("0123456789") == std::string_view::npos;
                if (digits) {
                    std::size_t n = std::stoul(std::string(index));
                    // With two arguments "{2}" fails here, and its brace falls through to be
                    // copied like other characters.
                    if (n < args.size()) {
                        out += args[n];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace Engine
