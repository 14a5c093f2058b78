#include "engine/storage/ContentSeal.h"

#include <cctype>
#include <cstdint>

#include "engine/core/Hash.h"

namespace Engine {
namespace {

constexpr std::string_view ALGORITHM = "fnv1a64:";
constexpr std::size_t DIGITS = 16;

// What Seal puts between the content's opening brace and the rest of it.
std::string Member(std::string_view checksum) {
    std::string member;
    member.append("\"").append(ContentSeal::KEY).append("\": \"").append(checksum).append("\",");
    return member;
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

}  // namespace

std::string ContentSeal::ChecksumOf(std::string_view content) {
    // FNV-1a: every change of one byte changes the sum; enough to tell damage from the game's
    // own writing, where no one forges it.
    const std::uint64_t hash = Fnv1a(content);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text(ALGORITHM);
    for (int shift = 60; shift >= 0; shift -= 4)
        text += HEX[(hash >> shift) & 0xF];
    return text;
}

std::string ContentSeal::Seal(std::string_view text) {
    // An empty object has no member to put a comma before; nothing saved is one.
    if (text.empty() || text.front() != '{') return std::string(text);
    const std::size_t first = SkipSpace(text, 1);
    if (first >= text.size() || text[first] == '}') return std::string(text);
    // The checksum's line is laid out as the first member's: "{\n    "checksum": ...,\n    ...".
    const std::string_view space = text.substr(1, first - 1);
    return "{" + std::string(space) + Member(ChecksumOf(text)) + std::string(text.substr(1));
}

ContentSeal::Opened ContentSeal::Open(std::string_view text) {
    Opened opened;
    std::string key;
    key.append("\"").append(KEY).append("\"");
    const std::size_t keyAt = text.empty() || text.front() != '{' ? 0 : SkipSpace(text, 1);
    if (keyAt == 0 || text.compare(keyAt, key.size(), key) != 0) {
        opened.content = std::string(text);
        return opened;
    }
    // A checksum is there: the text must be exactly what Seal made of some content.
    opened.state = State::Broken;
    const std::size_t sumAt = keyAt + key.size() + 3;  // past `"checksum": "`
    if (sumAt + ALGORITHM.size() + DIGITS + 2 > text.size()) return opened;
    const std::string_view checksum = text.substr(sumAt, ALGORITHM.size() + DIGITS);
    const std::string_view space = text.substr(1, keyAt - 1);
    const std::string head = "{" + std::string(space) + Member(checksum);
    if (text.compare(0, head.size(), head) != 0) return opened;
    std::string content = "{" + std::string(text.substr(head.size()));
    if (ChecksumOf(content) != checksum) return opened;
    opened.state = State::Intact;
    opened.content = std::move(content);
    return opened;
}

}  // namespace Engine
