// The note of the last purchase (the "PendingPurchases" string of preferences.json).

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/Core/Catalogue/PurchaseRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Korvane::Fuzz::Expect([&] {
        Korvane::Core::PurchaseRecord::Read(std::string(Korvane::Fuzz::AsText(data, size)));
    });
}
