/*
 * Carries out unit upgrades and unlocks as a spend, a stored note and only then the change to the
 * unit, and at load applies notes the units do not reflect. Both purchases work out the unit's
 * state after buying and hand it to TrySpendFor, which puts it into the note under KEY. A note
 * holds target states, not increments, so applying it to a unit that already has them changes
 * nothing.
 */
#include "game/Core/Catalogue/PurchaseRecord.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Wallet/PlayerWallet.h"

namespace Korvane::Core {

bool PurchaseRecord::TryUpgrade(PlayerWallet& wallet, UnitsDataProvider& provider, UnitConfig& unit,
                                float price) {
    UnitData bought = unit.Data();
    // Raised on a copy: the unit itself changes only after the spend and the note have gone
    // through.
    ++bought.Level;
    if (!TrySpendFor(wallet, provider, Currencies::Soft, price, bought)) return false;
    unit.IncrementLevel();
    return true;
}

bool PurchaseRecord::TryUnlock(PlayerWallet& wallet, UnitsDataProvider& provider, UnitConfig& unit,
                               float price) {
    // An unlocked unit is refused before any crystals are taken.
    if (unit.Data().IsOpened) return false;
    UnitData bought = unit.Data();
    bought.IsOpened = true;
    if (!TrySpendFor(wallet, provider, Currencies::Hard, price, bought)) return false;
    unit.Unlock();
    return true;
}

bool PurchaseRecord::TrySpendFor(PlayerWallet& wallet, UnitsDataProvider& provider,
                                 Currencies currency, float price, const UnitData& bought) {
    if (!wallet.TrySpend(currency, price)) return false;
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    // Notes whose purchases the unit file already holds are done with; while it has changes
    // still to write (a purchase earlier in this frame, a failing save) they stay.
    Notes notes;
    if (provider.HasUnsavedProgress()) notes = Read(store.GetString(KEY)).value_or(Notes{});
    UnitData& note = notes[bought.Id];
    note.Id = bought.Id;
    // Two upgrades from level 3 before the unit file is written leave one entry at max(4, 5) = 5,
    // and an unlock among them keeps its flag.
    note.Level = std::max(note.Level, bought.Level);
    note.IsOpened = note.IsOpened || bought.IsOpened;
    store.SetString(KEY, Write(notes));
    // On disk before the unit file changes at the end of the frame.
    store.Save();
    return true;
}

void PurchaseRecord::CompletePending(UnitsDataProvider& provider) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    if (!store.HasKey(KEY)) return;
    std::optional<Notes> notes = Read(store.GetString(KEY));
    if (!notes)
        Engine::Log::Warning("[PurchaseRecord] the note of the last purchase cannot be read: " +
                             store.GetString(KEY));
    for (const auto& [id, note] : notes.value_or(Notes{})) {
        UnitConfig* unit = provider.FindById(id);
        if (!unit) continue;
        UnitData data = unit->Data();
        const bool opens = note.IsOpened && !data.IsOpened;
        // Level 5 against a note of 4 stays 5, while level 3 goes on and becomes 4. A missing
        // unlock alone is also enough to go on.
        if (note.Level <= data.Level && !opens) continue;
        Engine::Log::Warning(Engine::Format(
            "[PurchaseRecord] unit {0}: the unit file misses a purchase paid for before the game "
            "closed; completed",
            id));
        data.Level = std::max(data.Level, note.Level);
        data.IsOpened = data.IsOpened || note.IsOpened;
        unit->Init(data);
        if (opens) provider.SelectUnit(*unit);
    }
    // An unreadable note is dropped here too, after its warning, as are entries for ids the
    // provider does not find.
    store.DeleteKey(KEY);
}

std::string PurchaseRecord::Write(const Notes& notes) {
    std::string text;
    for (const auto& [id, note] : notes) {
        if (!text.empty()) text += ';';
        // Unit 3 unlocked at level 5 and unit 7 locked at level 2 give "3 5 1;7 2 0".
        text += Engine::Format("{0} {1} {2}", id, note.Level, note.IsOpened ? 1 : 0);
    }
    return text;
}

std::optional<PurchaseRecord::Notes> PurchaseRecord::Read(const std::string& text) {
    Notes notes;
    std::istringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::istringstream fields(entry);
        UnitData note;
        int opened = 0;
        std::string rest;
        // Reading rest succeeds only if there is a fourth field, so "3 5 1 9" is refused. One bad
        // entry discards the whole note.
        if (!(fields >> note.Id >> note.Level >> opened) || (fields >> rest) || note.Level < 1 ||
            (opened != 0 && opened != 1))
            return std::nullopt;
        note.IsOpened = opened == 1;
        notes[note.Id] = note;
    }
    return notes;
}

}  // namespace Korvane::Core
