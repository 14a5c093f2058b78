#pragma once
// Shared by the fuzz targets: the shipped asset files and the one rule every loader keeps.
//
// A loader given any bytes either returns or throws Engine::DataError; anything else (another
// exception, a crash, a sanitizer report, a hang) is a fault the fuzzer reports.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Errors.h"
#include "game/Core/Config/ConfigReader.h"

namespace Korvane::Fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A shipped file, e.g. ShippedFile("config/units.json").
inline std::string ShippedFile(const std::string& relativePath) {
    std::ifstream in(Core::ConfigReader::DefaultAssetsDirectory() / relativePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs `load` on the input; a DataError is the expected answer to bad bytes.
template <typename Load>
int Expect(Load&& load) {
    try {
        load();
    } catch (const Engine::DataError&) {
    }
    return 0;
}

}  // namespace Korvane::Fuzz
