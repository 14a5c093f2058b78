#pragma once
// A purchase changes two files: the spend goes to the preferences, the level or the unlock to the
// unit file. The spend is written first, together with a note of what it buys, and a start that
// finds a note the unit file does not show completes the purchase, so a game killed between the
// two writes keeps neither half alone.

#include <map>
#include <optional>
#include <string>

#include "game/Core/Units/UnitData.h"
#include "game/Core/Wallet/Currencies.h"

namespace Korvane::Core {

class PlayerWallet;
class UnitConfig;
class UnitsDataProvider;

class PurchaseRecord {
public:
    /// The note: "<id> <level> <opened>" per unit bought, joined by ';'. A unit must have at
    /// least that level, and be unlocked when opened is 1.
    static constexpr const char* KEY = "PendingPurchases";

    /// Spends `price` money for one more level of `unit`; false (nothing changes) without
    /// enough.
    static bool TryUpgrade(PlayerWallet& wallet, UnitsDataProvider& provider, UnitConfig& unit,
                           float price);
    /// Spends `price` crystals and unlocks `unit`; false (nothing changes) without enough.
    static bool TryUnlock(PlayerWallet& wallet, UnitsDataProvider& provider, UnitConfig& unit,
                          float price);
    /// At load, once the unit file has been read: gives every unit what a noted purchase bought
    /// and the file misses (an unlocked unit is selected, as its purchase selected it), then
    /// drops the note.
    static void CompletePending(UnitsDataProvider& provider);

    using Notes = std::map<int, UnitData>;
    static std::string Write(const Notes& notes);
    /// Nothing for a note that cannot be read.
    static std::optional<Notes> Read(const std::string& text);

private:
    static bool TrySpendFor(PlayerWallet& wallet, UnitsDataProvider& provider, Currencies currency,
                            float price, const UnitData& bought);
};

}  // namespace Korvane::Core
