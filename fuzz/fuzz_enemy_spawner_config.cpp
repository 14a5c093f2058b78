// config/enemy_spawner.json.

#include "fuzz/FuzzSupport.h"
#include "game/Core/Enemies/EnemySpawnerConfig.h"

// Parses the input and hands its root to the spawner reader, both inside Expect, so either step
// may reject it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    return Fuzz::Expect([&] {
        EnemySpawnerConfig::Read(
            Core::ConfigReader::FromText(Fuzz::AsText(data, size), "enemy_spawner.json").Root());
    });
}
