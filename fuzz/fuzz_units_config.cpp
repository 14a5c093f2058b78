// config/units.json, read against the shipped battle stats.

#include "fuzz/FuzzSupport.h"
#include "game/Core/Catalogue/UnitCatalogueAsset.h"

// Reads the input as the units of the catalogue, with the battle stats held fixed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    // Parsed on the first input only, and outside Expect so that a DataError from the shipped file
    // escapes.
    static const Core::ConfigReader stats =
        Core::ConfigReader::FromText(Fuzz::ShippedFile("config/battle_stats.json"), "stats");
    return Fuzz::Expect([&] {
        Core::UnitCatalogueAsset::Read(
            Core::ConfigReader::FromText(Fuzz::AsText(data, size), "units.json"), stats);
    });
}
