#pragma once
// The player's balances of money and crystals, kept in the preferences after every change.

#include <map>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Wallet/Currencies.h"

namespace Korvane::Core {

class PlayerWallet : public Engine::Component {
public:
    static constexpr const char* CURRENCY_FORMAT = "Currency_{0}";
    /// A stored balance outside this reads as 0: never negative, and far past any sum of
    /// rewards while the formatter still names it.
    static constexpr Engine::FloatRange BALANCE_RANGE{0.0f, 1e30f};

    /// The balances, by currency; filled when the component is created.
    const std::map<Core::Currencies, float>& Currencies() const { return _currencies; }
    float Balance(Core::Currencies currency) const;

    /// Takes `value` if the balance is at least that; otherwise changes nothing.
    bool TrySpend(Core::Currencies currency, float value);
    /// A negative amount is an argument error.
    void Add(Core::Currencies currency, float value);
    bool HasEnough(Core::Currencies currency, float sum) const;

    /// After each successful TrySpend and each Add, once the balances are stored.
    Engine::Event<Core::Currencies> OnChanged;

protected:
    void Awake() override;

private:
    void Save() const;
    float& BalanceOf(Core::Currencies currency);

    std::map<Core::Currencies, float> _currencies;
};

}  // namespace Korvane::Core
