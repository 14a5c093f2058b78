/*
 * Holds one balance per currency in memory and mirrors them all to the key-value store. Awake must
 * fill the map before any balance is used. A change goes through BalanceOf, is saved and only then
 * announced, so listeners find memory and store in agreement.
 */
#include "game/Core/Wallet/PlayerWallet.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/storage/KeyValueStore.h"

namespace Korvane::Core {

namespace {

// The value's name completes the key, so Soft is stored under "Currency_Soft"; renaming a value
// would lose its saved balance.
std::string KeyOf(Core::Currencies currency) {
    return Engine::Format(PlayerWallet::CURRENCY_FORMAT, NameOf(currency));
}

// A NaN or infinite amount would poison the stored balance for good.
void RequireFinite(float value, const char* operation) {
    if (!std::isfinite(value))
        throw Engine::ArgumentError(std::string("PlayerWallet.") + operation +
                                    ": amount is not a finite number");
}

}  // namespace

void PlayerWallet::Awake() {
    _currencies.clear();
    auto& store = Engine::KeyValueStore::Current();
    for (Core::Currencies currency : ALL_CURRENCIES)
        _currencies[currency] = store.GetFloat(KeyOf(currency), 0.0f, BALANCE_RANGE);
    // Writes the loaded values straight back, so a missing or out-of-range entry is replaced in
    // the store by the 0 it was read as.
    Save();
}

void PlayerWallet::Save() const {
    auto& store = Engine::KeyValueStore::Current();
    for (Core::Currencies currency : ALL_CURRENCIES)
        store.SetFloat(KeyOf(currency), _currencies.at(currency));
}

float& PlayerWallet::BalanceOf(Core::Currencies currency) {
    Balance(currency);  // checks the currency and that the map exists
    return _currencies.find(currency)->second;
}

float PlayerWallet::Balance(Core::Currencies currency) const {
    auto it = _currencies.find(currency);
    if (it == _currencies.end()) {
        // A missing entry has two causes: a value outside the enumeration throws here, while a
        // valid currency goes on to the setup error.
        NameOf(currency);  // throws for an impossible value
        throw Engine::SetupError("PlayerWallet used before it was created");
    }
    return it->second;
}

bool PlayerWallet::TrySpend(Core::Currencies currency, float value) {
    RequireFinite(value, "TrySpend");
    float& balance = BalanceOf(currency);
    // Spending the exact balance is allowed: 10 out of 10 succeeds and leaves 0. A refusal neither
    // saves nor raises the event.
    if (balance < value) return false;
    balance -= value;
    Save();
    OnChanged.Raise(currency);
    return true;
}

void PlayerWallet::Add(Core::Currencies currency, float value) {
    if (value < 0.0f)
        throw Engine::ArgumentError("PlayerWallet.Add: value must not be negative, got " +
                                    Engine::ToText(value));
    // NaN passes the check above, because comparing it with 0 is false, so it has to be caught
    // here before it reaches the balance.
    RequireFinite(value, "Add");
    BalanceOf(currency) += value;
    Save();
    OnChanged.Raise(currency);
}

bool PlayerWallet::HasEnough(Core::Currencies currency, float sum) const {
    return sum <= Balance(currency);
}

}  // namespace Korvane::Core
