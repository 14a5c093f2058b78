// config/obstacles.json.

#include "fuzz/FuzzSupport.h"
#include "game/Core/Obstacles/ObstacleSpawnConfig.h"

// Parses the input and reads all obstacle spawn data from its root, with both steps under the same
// Expect.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    return Fuzz::Expect([&] {
        ObstacleSpawnData::ReadAll(
            Core::ConfigReader::FromText(Fuzz::AsText(data, size), "obstacles.json").Root());
    });
}
