// What a kill leaves on disk loads as a whole: the reward a finished level owes is paid at the
// next start, and a purchase is there entirely or not at all. A kill is a copy of the data
// directory taken at that moment; the game then starts on the copy.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/DataDirectory.h"
#include "game/Core/Catalogue/PurchaseRecord.h"
#include "game/Core/Rewards/PendingReward.h"
#include "game/Core/Rewards/RewardConfig.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/Shop/ShopScreen.h"
#include "game/Visual/Shop/ShopUnitView.h"
#include "game/Visual/Shop/ShopUnitsLayout.h"
#include "game/Visual/Shop/UnitUpgradeWindow.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;
using Core::Currencies;
namespace fs = std::filesystem;

namespace {

// The target is wiped first because `fs::copy` without an overwrite option reports an error on a
// file that already exists, and leftovers would mix two moments in one directory. `recursive` is
// needed for subdirectories to come along.
void CopyDirectory(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// Looks the wallet up in the scene of the fixture passed in, so the same helper reads the run that
// was killed and the one started on its copy. The result is dereferenced unchecked: the scene must
// hold a wallet.
float Balance(Testing::BattleSceneFixture& f, Currencies currency) {
    return f.scene.FindObjectOfType<Core::PlayerWallet>()->Balance(currency);
}

// Passing `true` makes the search include inactive objects, so a window counts by its own
// `IsOpen()` and not by whether its object is active.
bool AnyResultWindowOpen(Testing::BattleSceneFixture& f) {
    for (auto* window : f.scene.FindObjectsOfType<Visual::ResultWindow>(true))
        if (window->IsOpen()) return true;
    return false;
}

const Core::RewardConfig& Rewards() {
    return GameAssets::Shared().Rewards;
}

struct ResultKill {
    bool victory;
    bool panelShown;  // killed on the panel, or in the second before it
};

class KilledOnTheResultScreen : public ::testing::TestWithParam<ResultKill> {};

// The streak starts at 3 so that both steps (up, back to 1) show.
TEST_P(KilledOnTheResultScreen, PaysTheRewardAndMovesTheStreakAtTheNextStartOnce) {
    const ResultKill kill = GetParam();
    // Both directories are declared outside the block so that they outlive the first fixture; the
    // second one is still needed by the later starts.
    Testing::TempDir live, killed;
    float money = 0.0f, crystals = 0.0f;
    int completed = 0;
    {
        Testing::BattleSceneFixture f(false, {{Core::LevelDispatcher::LEVEL_KEY, 3}}, live.Path());
        f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
        f.rt.Step(30);
        // Balances and the completed count are taken before `FinishLevel`, so they form the base
        // to which exactly one reward and at most one level are added below.
        money = Balance(f, Currencies::Soft);
        crystals = Balance(f, Currencies::Hard);
        completed = f.dispatcher.TotalLevelsCompleted();
        f.dispatcher.FinishLevel(kill.victory);
        f.rt.Step();  // the frame's saves
        if (kill.panelShown) f.rt.StepSeconds(1.5f);
        // Proves that the kill falls at the moment the case names; otherwise a change in the
        // panel's delay would quietly make both cases test the same state.
        ASSERT_EQ(AnyResultWindowOpen(f), kill.panelShown);
        // The copy is taken while the fixture is still alive, so nothing its destruction might
        // write can reach the killed directory.
        CopyDirectory(live.Path(), killed.Path());
    }
    // The victory's reward level is the won level's number plus one; a defeat's its own.
    const int rewardLevel = completed + (kill.victory ? 2 : 1);
    // With `completed` at 0, a victory looks up reward level 2 and a defeat level 1.
    const float owedMoney = kill.victory ? Rewards().GetWinReward(Currencies::Soft, rewardLevel)
                                         : Rewards().GetLoseReward(Currencies::Soft, rewardLevel);
    const float owedCrystals = kill.victory
                                   ? Rewards().GetWinReward(Currencies::Hard, rewardLevel)
                                   : Rewards().GetLoseReward(Currencies::Hard, rewardLevel);
    // Both starts use the same directory. The first has to pay the debt and clear its record; the
    // second opens what the first left behind and must find the same totals, which would be higher
    // if the reward were paid again.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start after the kill" : "the start after that");
        // The seed list is empty, so the streak checked below comes from the copied files and not
        // from the fixture's setup.
        Testing::BattleSceneFixture g(false, {}, killed.Path());
        EXPECT_FLOAT_EQ(Balance(g, Currencies::Soft), money + owedMoney);
        EXPECT_FLOAT_EQ(Balance(g, Currencies::Hard), crystals + owedCrystals);
        EXPECT_EQ(g.dispatcher.Level(), kill.victory ? 4 : 1);
        EXPECT_EQ(g.dispatcher.TotalLevelsCompleted(), completed + (kill.victory ? 1 : 0));
        EXPECT_FALSE(Core::PendingReward::Read().has_value());
        EXPECT_FALSE(AnyResultWindowOpen(g));
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledOnTheResultScreen,
                         ::testing::Values(ResultKill{true, false}, ResultKill{true, true},
                                           ResultKill{false, false}, ResultKill{false, true}),
                         [](const ::testing::TestParamInfo<ResultKill>& param) {
                             // The `std::string` around the first part is required, since two
                             // string literals cannot be joined with `+`. `{true, false}` becomes
                             // "VictoryBeforeThePanel".
                             return std::string(param.param.victory ? "Victory" : "Defeat") +
                                    (param.param.panelShown ? "OnThePanel" : "BeforeThePanel");
                         });

// A claimed reward is not paid again by the next start.
TEST(KilledAfterTheClaim, PaysNothingTwice) {
    Testing::TempDir live;
    float money = 0.0f;
    {
        Testing::BattleSceneFixture f(false, {}, live.Path());
        f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
        f.rt.Step(30);
        f.dispatcher.FinishLevel(true);
        f.rt.StepSeconds(1.5f);
        for (auto* window : f.scene.FindObjectsOfType<Visual::ResultWindow>(true))
            if (window->IsOpen()) window->Claim();
        f.rt.Step();
        // Read after the claim, so the sum already contains the reward; equality after the next
        // start then means that nothing was added on top.
        money = Balance(f, Currencies::Soft);
    }
    Testing::BattleSceneFixture g(false, {}, live.Path());
    EXPECT_FLOAT_EQ(Balance(g, Currencies::Soft), money);
}

// Money, crystals, the Melee type level, whether Berserker is unlocked and the Melee selection.
using Holdings = std::tuple<float, float, int, bool, std::string>;

// Gathers all that a purchase may touch into one value, so a single comparison detects a
// half-applied one. The order has to match `Holdings`: swapping the two floats would still
// compile.
Holdings HoldingsOf(Testing::BattleSceneFixture& f) {
    auto& units = *f.scene.FindObjectOfType<Core::UnitsDataProvider>();
    bool berserker = false;
    for (Core::UnitConfig* config : units.Configs())
        if (config->Name() == "Berserker") berserker = config->Data().IsOpened;
    return {Balance(f, Currencies::Soft), Balance(f, Currencies::Hard),
            units.GetLevelOfUnitType(Core::UnitType::Melee), berserker,
            units.GetSelectedUnitOfType(Core::UnitType::Melee).Name()};
}

enum class Purchase { Upgrade, Unlock };

class KilledDuringAPurchase : public ::testing::TestWithParam<Purchase> {};

// Every state the data directory passes through while a purchase is saved loads as the whole
// purchase or none of it.
TEST_P(KilledDuringAPurchase, LoadsAllOrNothingAtEveryWrite) {
    Testing::TempDir live;
    // Each snapshot keeps its own directory until the loading loop has run; the pointers let the
    // vector grow without moving the `TempDir` objects.
    std::vector<std::unique_ptr<Testing::TempDir>> moments;
    Holdings before, after;
    {
        Testing::BattleSceneFixture f(false, {}, live.Path());
        auto& wallet = *f.scene.FindObjectOfType<Core::PlayerWallet>();
        wallet.Add(Currencies::Soft, 1000.0f);
        wallet.Add(Currencies::Hard, 500.0f);
        auto& shop = *f.scene.FindObjectOfType<Visual::ShopScreen>();
        // The layouts are later searched without inactive objects, so the shop must be open before
        // a card can be unlocked. The upgrade windows are searched with inactive ones included and
        // need no such step.
        if (GetParam() == Purchase::Unlock) {
            f.Tap(f.ScreenOf(*shop.OpenButton));
            f.rt.StepSeconds(0.5f);
            ASSERT_TRUE(shop.IsOpen());
        }
        // Lets the added funds settle before the listener is attached, so that the snapshots show
        // the purchase alone.
        f.rt.Step(2);
        before = HoldingsOf(f);
        // Runs on each reported change of the data directory and copies the state at that point,
        // giving one simulated kill per change.
        f.rt.runtime.Data().SetChangeListener([&] {
            moments.push_back(std::make_unique<Testing::TempDir>());
            CopyDirectory(live.Path(), moments.back()->Path());
        });
        if (GetParam() == Purchase::Upgrade) {
            for (auto* window : f.scene.FindObjectsOfType<Visual::UnitUpgradeWindow>(true))
                if (window->Type == Core::UnitType::Melee) window->Upgrade(false);
        } else {
            for (auto* layout : f.scene.FindObjectsOfType<Visual::ShopUnitsLayout>())
                for (const auto& card : layout->UnitViews())
                    if (card->Config()->Name() == "Berserker") card->Unlock();
        }
        f.rt.Step(2);
        // Detached before the fixture goes away, so writes during its destruction add no
        // snapshots.
        f.rt.runtime.Data().SetChangeListener(nullptr);
        after = HoldingsOf(f);
    }
    // Without a difference, the either-or check in the loop could not tell a finished purchase
    // from none.
    ASSERT_NE(before, after) << "the purchase did not happen";
    ASSERT_GE(moments.size(), 2u) << "the spend and the unit file are two writes";
    int whole = 0;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        SCOPED_TRACE("killed after change " + std::to_string(i + 1) + " of " +
                     std::to_string(moments.size()));
        Testing::BattleSceneFixture g(false, {}, moments[i]->Path());
        const Holdings loaded = HoldingsOf(g);
        // A mix matches neither tuple: money already spent with the Melee level unchanged, for
        // example, fails here.
        EXPECT_TRUE(loaded == before || loaded == after)
            << "money " << std::get<0>(loaded) << " (" << std::get<0>(before) << " before, "
            << std::get<0>(after) << " after), crystals " << std::get<1>(loaded) << " ("
            << std::get<1>(before) << ", " << std::get<1>(after) << "), Melee level "
            << std::get<2>(loaded) << " (" << std::get<2>(before) << ", " << std::get<2>(after)
            << "), Berserker unlocked " << std::get<3>(loaded) << ", Melee selection "
            << std::get<4>(loaded);
        // Counts the snapshots that load with the purchase complete. Out of 3, at least 2 must,
        // leaving room for one taken before the spend was stored.
        whole += loaded == after;
    }
    // Once the spend is on disk the purchase is kept: only the moments before it load without.
    EXPECT_GE(whole, static_cast<int>(moments.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KilledDuringAPurchase,
                         ::testing::Values(Purchase::Upgrade, Purchase::Unlock),
                         [](const ::testing::TestParamInfo<Purchase>& param) {
                             return param.param == Purchase::Upgrade ? "Upgrade" : "Unlock";
                         });

TEST(PurchaseRecord, NotesReadBackAndDamagedOnesReadAsNone) {
    Core::PurchaseRecord::Notes notes;
    // An entry is written as key, level and opened flag, so this one gives "3 5 1". The entry for
    // 7 sets no level and comes out with 1.
    notes[3] = Core::UnitData(3, true);
    notes[3].Level = 5;
    notes[7] = Core::UnitData(7, false);
    const std::string text = Core::PurchaseRecord::Write(notes);
    EXPECT_EQ(text, "3 5 1;7 1 0");
    EXPECT_EQ(Core::PurchaseRecord::Read(text), notes);
    EXPECT_EQ(Core::PurchaseRecord::Read(""), Core::PurchaseRecord::Notes{});
    // In turn: a missing flag, level 0, a flag other than 0 or 1, a key that is no number, a
    // surplus field and stray separators. The last shows that a valid first entry does not rescue
    // the text: it is rejected as a whole.
    for (const char* damaged : {"3 5", "3 0 1", "3 5 2", "x 5 1", "3 5 1 9", "3 5 1;;"})
        EXPECT_FALSE(Core::PurchaseRecord::Read(damaged).has_value()) << damaged;
}

}  // namespace
