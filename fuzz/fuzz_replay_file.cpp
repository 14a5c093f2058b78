// A level's replay file (replays/ in the player's data directory).

#include "fuzz/FuzzSupport.h"
#include "game/Replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane;
    return Fuzz::Expect(
        [&] { Replay::ParseReplay(Fuzz::AsText(data, size), "000001-level-1.replay"); });
}
