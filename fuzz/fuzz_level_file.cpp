// One file of locations (levels/city.json and the like), with the shipped catalogues.

#include "fuzz/FuzzSupport.h"
#include "game/Core/Level/LocationData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    static const Core::ConfigReader catalogues =
        Core::ConfigReader::FromText(Fuzz::ShippedFile("levels/catalogues.json"), "catalogues");
    return Fuzz::Expect([&] {
        Core::LevelsData::Read(
            {Core::ConfigReader::FromText(Fuzz::AsText(data, size), "levels/city.json")},
            catalogues);
    });
}
