#pragma once
// FNV-1a, 64 bits: a quick hash of bytes for checksums and fingerprints (not for secrets). A
// running hash continues from the value a previous call returned.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Engine {

inline constexpr std::uint64_t FNV1A_OFFSET = 14695981039346656037ull;

inline std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = FNV1A_OFFSET) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

inline std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = FNV1A_OFFSET) {
    return Fnv1a(bytes.data(), bytes.size(), hash);
}

}  // namespace Engine
