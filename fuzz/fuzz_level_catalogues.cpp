// levels/catalogues.json, against the shipped locations.

#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/Core/Level/LocationData.h"

// Reads the input as the level catalogues, with the set of location files held fixed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    // The lambda runs once, on the first input, and later inputs reuse its result. It stays
    // outside Expect, so a DataError here is not taken for a rejected input.
    static const std::vector<Core::ConfigReader> locations = [] {
        std::vector<Core::ConfigReader> files;
        for (const char* name : Core::LevelsData::LOCATION_FILES)
            files.push_back(Core::ConfigReader::FromText(
                Fuzz::ShippedFile(std::string("levels/") + name), name));
        return files;
    }();
    return Fuzz::Expect([&] {
        Core::LevelsData::Read(locations, Core::ConfigReader::FromText(Fuzz::AsText(data, size),
                                                                       "levels/catalogues.json"));
    });
}
