/*
 * Checks a wallet against the key-value store it saves to: what it loads, what it writes and when
 * it raises OnChanged. Tests plant stored values first, then call CreateWallet, which loads them
 * and starts recording the currencies raised. Balances, stored keys and recorded events are then
 * compared, so a change that reaches one of them but not the others is noticed.
 */
#include "game/Core/Wallet/PlayerWallet.h"

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestRuntime.h"

namespace Korvane::Core {
namespace {

class PlayerWalletTest : public ::testing::Test {
protected:
    PlayerWallet& CreateWallet() {
        Engine::Scene& scene = rt.Empty();
        auto& wallet = scene.CreateGameObject("Wallet").AddComponent<PlayerWallet>();
        changes = {};
        // Added once the wallet exists, so the record covers what happens after loading.
        token = wallet.OnChanged.Add([this](Currencies c) { changes.push_back(c); });
        return wallet;
    }
    // Usable before CreateWallet, because the runtime is built together with the fixture.
    Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Current(); }

    Testing::TestRuntime rt;
    std::vector<Currencies> changes;
    Engine::EventToken token;
};

TEST_F(PlayerWalletTest, FirstStartWritesZeroBalancesForBothCurrencies) {
    auto& wallet = CreateWallet();
    EXPECT_EQ(wallet.Currencies().at(Currencies::Soft), 0.0f);
    EXPECT_EQ(wallet.Currencies().at(Currencies::Hard), 0.0f);
    EXPECT_TRUE(Store().HasKey("Currency_Soft"));
    EXPECT_TRUE(Store().HasKey("Currency_Hard"));
    EXPECT_TRUE(changes.empty());
}

TEST_F(PlayerWalletTest, LoadsStoredBalancesUnrounded) {
    // Both values have fractions, so rounding would show, and both are exact in binary, so plain
    // equality works.
    Store().SetFloat("Currency_Soft", 12.75f);
    Store().SetFloat("Currency_Hard", 3.5f);
    auto& wallet = CreateWallet();
    EXPECT_EQ(wallet.Balance(Currencies::Soft), 12.75f);
    EXPECT_EQ(wallet.Balance(Currencies::Hard), 3.5f);
}

TEST_F(PlayerWalletTest, AStoredBalanceOutOfRangeReadsAsZero) {
    Store().SetFloat("Currency_Soft", -50.0f);
    // Finite and still within float's range, so the wallet's own upper limit has to reject it.
    Store().SetFloat("Currency_Hard", 3e38f);
    // Must exist before the wallet does, since the warnings are given while it loads.
    Engine::LogCapture log;
    auto& wallet = CreateWallet();
    EXPECT_EQ(wallet.Currencies().at(Currencies::Soft), 0.0f);
    EXPECT_EQ(wallet.Currencies().at(Currencies::Hard), 0.0f);
    EXPECT_EQ(log.Count(Engine::LogKind::Warning, "stored Currency_"), 2);
}

TEST_F(PlayerWalletTest, TrySpendTakesAnExactBalanceAndRefusesMore) {
    Store().SetFloat("Currency_Soft", 100.0f);
    auto& wallet = CreateWallet();
    EXPECT_TRUE(wallet.TrySpend(Currencies::Soft, 100.0f));
    EXPECT_EQ(wallet.Balance(Currencies::Soft), 0.0f);
    // The fallback of -1 tells a stored zero from a missing key.
    EXPECT_EQ(Store().GetFloat("Currency_Soft", -1.0f), 0.0f);
    EXPECT_EQ(changes, (std::vector<Currencies>{Currencies::Soft}));

    wallet.Add(Currencies::Soft, 99.5f);
    // The Add above raised an event of its own; clearing it leaves just what the refused spend
    // might raise.
    changes.clear();
    EXPECT_FALSE(wallet.TrySpend(Currencies::Soft, 100.0f));
    EXPECT_EQ(wallet.Balance(Currencies::Soft), 99.5f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(PlayerWalletTest, HasEnoughIncludesTheExactBalanceAndChangesNothing) {
    Store().SetFloat("Currency_Hard", 5.0f);
    auto& wallet = CreateWallet();
    EXPECT_TRUE(wallet.HasEnough(Currencies::Hard, 5.0f));
    EXPECT_FALSE(wallet.HasEnough(Currencies::Hard, 5.01f));
    EXPECT_EQ(wallet.Balance(Currencies::Hard), 5.0f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(PlayerWalletTest, AddZeroStillWritesBothKeysAndRaises) {
    auto& wallet = CreateWallet();
    // Removes the keys written at creation, so finding both again shows that adding to one
    // currency saves the two.
    Store().DeleteAll();
    wallet.Add(Currencies::Soft, 0.0f);
    EXPECT_TRUE(Store().HasKey("Currency_Soft"));
    EXPECT_TRUE(Store().HasKey("Currency_Hard"));
    EXPECT_EQ(changes, (std::vector<Currencies>{Currencies::Soft}));
}

TEST_F(PlayerWalletTest, OnChangedSeesTheStoredBalance) {
    auto& wallet = CreateWallet();
    float storedWhenRaised = -1.0f;
    // Reads the store from inside the event: 7 can be seen here only if the wallet saves before it
    // raises.
    wallet.OnChanged.Add([&](Currencies) { storedWhenRaised = Store().GetFloat("Currency_Hard"); });
    wallet.Add(Currencies::Hard, 7.0f);
    EXPECT_EQ(storedWhenRaised, 7.0f);
}

TEST_F(PlayerWalletTest, BadAmountsAndCurrenciesAreArgumentErrorsThatChangeNothing) {
    auto& wallet = CreateWallet();
    // A balance above zero lets an unwanted change in either direction show.
    wallet.Add(Currencies::Soft, 10.0f);
    changes.clear();
    EXPECT_THROW(wallet.Add(Currencies::Soft, -1.0f), Engine::ArgumentError);
    // NaN compares false with everything, so a check for amounts below zero alone would let it
    // through.
    EXPECT_THROW(wallet.Add(Currencies::Soft, std::numeric_limits<float>::quiet_NaN()),
                 Engine::ArgumentError);
    // Infinity exceeds the balance, yet it must throw and not simply return false like an ordinary
    // unaffordable price.
    EXPECT_THROW(wallet.TrySpend(Currencies::Soft, std::numeric_limits<float>::infinity()),
                 Engine::ArgumentError);
    EXPECT_THROW(wallet.Add(static_cast<Currencies>(5), 1.0f), Engine::ArgumentError);
    EXPECT_EQ(wallet.Balance(Currencies::Soft), 10.0f);
    EXPECT_EQ(Store().GetFloat("Currency_Soft"), 10.0f);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace Korvane::Core
