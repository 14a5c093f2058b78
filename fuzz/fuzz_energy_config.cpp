// config/energy.json.

#include "fuzz/FuzzSupport.h"
#include "game/Core/Energy/EnergyConfig.h"

// Parses the input and reads an energy config from its root, keeping nothing from one input to the
// next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    return Fuzz::Expect([&] {
        Core::EnergyConfig::Read(
            Core::ConfigReader::FromText(Fuzz::AsText(data, size), "energy.json").Root());
    });
}
