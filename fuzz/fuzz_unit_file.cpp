// The saved unit progress (UnitsData.json in the player's data directory).

#include "fuzz/FuzzSupport.h"
#include "game/Core/Catalogue/UnitDataArray.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    return Fuzz::Expect([&] {
        Core::UnitDataArray::Read(
            Core::ConfigReader::FromText(Fuzz::AsText(data, size), "UnitsData.json").Root());
    });
}
