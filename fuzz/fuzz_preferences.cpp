// The preferences store's file (preferences.json in the player's data directory).

#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Korvane::Fuzz::Expect(
        [&] { Engine::KeyValueStore::Parse(Korvane::Fuzz::AsText(data, size)); });
}
