// config/battle_stats.json, read with the shipped units that refer to it.

#include "fuzz/FuzzSupport.h"
#include "game/Core/Catalogue/UnitCatalogueAsset.h"

// Reads the input as battle stats for the unit catalogue, with the units held fixed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    // Parsed once and outside Expect, so a DataError from the shipped file is not swallowed.
    static const Core::ConfigReader units =
        Core::ConfigReader::FromText(Fuzz::ShippedFile("config/units.json"), "units");
    return Fuzz::Expect([&] {
        Core::UnitCatalogueAsset::Read(
            units, Core::ConfigReader::FromText(Fuzz::AsText(data, size), "battle_stats.json"));
    });
}
