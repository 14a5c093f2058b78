#pragma once
// A checksum carried inside a saved JSON object, as its first member, so a file that anything
// but the game changed (a damaged block, an edit that still parses) is told apart from one the
// game wrote. Readers that do not know the member ignore it.

#include <string>
#include <string_view>

namespace Engine {

class ContentSeal {
public:
    static constexpr std::string_view KEY = "checksum";

    /// `text` with the checksum of its exact bytes as its first member. A text that is not a JSON
    /// object with members (it must open with '{') is returned as it is.
    static std::string Seal(std::string_view text);

    enum class State {
        Unsealed,  // no checksum: written before checksums, or not a JSON object
        Intact,
        Broken,  // the checksum is malformed or does not match the content
    };
    struct Opened {
        State state = State::Unsealed;
        /// The text as it was before Seal (the whole text when unsealed).
        std::string content;
    };
    static Opened Open(std::string_view text);

    /// The checksum's text for `content`: "fnv1a64:" and 16 hex digits.
    static std::string ChecksumOf(std::string_view content);
};

}  // namespace Engine
