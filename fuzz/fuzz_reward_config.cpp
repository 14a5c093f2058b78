// config/rewards.json.

#include "fuzz/FuzzSupport.h"
#include "game/Core/Rewards/RewardConfig.h"

// Parses the input and reads a reward config from its root; a DataError from either step ends the
// run normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    return Fuzz::Expect([&] {
        Core::RewardConfig::Read(
            Core::ConfigReader::FromText(Fuzz::AsText(data, size), "rewards.json").Root());
    });
}
