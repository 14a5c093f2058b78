/*
 * Runs the cheats against a whole battle scene: adding money, unlocking every unit and wiping the
 * saved data. Results are checked in the live objects and, where it matters, in the key-value
 * store or the files on disk. The references held by the fixture belong to the scene it loaded, so
 * once ClearData has caused a reload the last test looks its objects up again in the active scene.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/DevTools/Cheats.h"
#include "game/Misc/DebugBuildObjectOnly.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

// The battle fixture is a base class, so its scene is fully built before the members below search
// it.
struct CheatsTest : ::testing::Test, Testing::BattleSceneFixture {
    Cheats& cheats = *scene.FindObjectOfType<Cheats>();
    Core::PlayerWallet& wallet = *scene.FindObjectOfType<Core::PlayerWallet>();
    Core::UnitsDataProvider& units = *scene.FindObjectOfType<Core::UnitsDataProvider>();

    // Directory order is unspecified, so this list suits a check for emptiness but not a
    // comparison with several names.
    std::vector<std::string> SavedFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(rt.ownDir.Path()))
            files.push_back(entry.path().filename().string());
        return files;
    }
    // The search includes inactive objects, so a button is found even while its panel is closed.
    // With duplicate names the first match wins, and a missing button fails the test through the
    // exception.
    Engine::Button& ButtonNamed(const std::string& name) {
        for (auto* button : scene.FindObjectsOfType<Engine::Button>(true))
            if (button->gameObject().Name() == name) return *button;
        throw std::runtime_error("no button " + name);
    }
};

TEST_F(CheatsTest, AddMoneyTriplesAndAddsTenFromThePanel) {
    // The panel opens from its control and its buttons reach the cheats.
    ButtonNamed("CheatButton").Press();
    // Gives the panel time to open; the button has to be interactable before it is pressed.
    rt.Step(30);
    Engine::Button& add = ButtonNamed("AddMoneyButton");
    ASSERT_TRUE(add.IsInteractable());
    add.Press();
    // Each call makes the balance three times itself plus ten, in both currencies: 0 becomes 10,
    // then 40, then 130.
    EXPECT_EQ(wallet.Balance(Core::Currencies::Soft), 10.0f);
    cheats.AddMoney();
    EXPECT_EQ(wallet.Balance(Core::Currencies::Soft), 40.0f);
    EXPECT_EQ(wallet.Balance(Core::Currencies::Hard), 40.0f);
    cheats.AddMoney();
    EXPECT_EQ(wallet.Balance(Core::Currencies::Hard), 130.0f);
    EXPECT_EQ(Engine::KeyValueStore::Current().GetFloat("Currency_Hard", 0.0f), 130.0f) << "saved";
}

TEST_F(CheatsTest, UnlockAllUnitsSelectsTheLastOfEachTypeAndThenDoesNothing) {
    int unlocked = 0;
    auto token = Core::UnitConfig::OnUnlocked.Add([&](Core::UnitConfig&) { ++unlocked; });
    cheats.UnlockAllUnits();
    int locked = 0;
    for (auto* config : units.Configs())
        locked += !config->Data().IsOpened;
    EXPECT_EQ(locked, 0);
    EXPECT_GT(unlocked, 0);
    for (auto type : {Core::UnitType::Barricade, Core::UnitType::Melee, Core::UnitType::Ranged}) {
        // The last match in list order is kept, which is the unit the cheat is expected to select.
        Core::UnitConfig* last = nullptr;
        for (auto* config : units.Configs())
            if (config->Type() == type) last = config;
        EXPECT_EQ(&units.GetSelectedUnitOfType(type), last);
    }
    unlocked = 0;
    cheats.UnlockAllUnits();
    EXPECT_EQ(unlocked, 0) << "every unit was already unlocked";
    Core::UnitConfig::OnUnlocked.Remove(token);
}

TEST_F(CheatsTest, ClearDataLeavesNoFileAndTheGameGoesOnAsOnAFirstRun) {
    // The new scene's objects may well reuse the old ones' memory: tell them apart by id.
    const std::uint32_t oldDispatcher = dispatcher.InstanceId();
    cheats.AddMoney();
    cheats.UnlockAllUnits();
    units.Configs().front()->IncrementLevel();
    // These counters, the money and the raised unit level are all things a first run would not
    // have, so anything left behind would show in the checks on the new scene.
    Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 2);
    Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_COMPLETED_KEY, 7);
    Engine::KeyValueStore::Current().Save();
    rt.runtime.SetApplicationFocus(false);  // the unit file is written
    rt.runtime.SetApplicationFocus(true);
    Engine::DataDirectory data(rt.ownDir.Path());
    // By-products lie next to the two main files: a damaged copy, a backup and a log. The wipe has
    // to take these too.
    data.WriteTextAtomic("UnitsData.json.damaged-1", "{");
    data.WriteTextAtomic("preferences.json.bak", "{}");
    data.AppendLine("analytics.jsonl", "{}");
    // Makes sure there is something to delete, or the empty directory below would prove nothing.
    ASSERT_TRUE(data.Exists("UnitsData.json"));
    ASSERT_TRUE(data.Exists("preferences.json"));

    cheats.ClearData();
    // Checked before the next step, so the files must go within the call itself and not with the
    // reload.
    EXPECT_EQ(SavedFiles(), std::vector<std::string>{});
    rt.Step(2);  // the scene reloads at the end of the frame

    // From here on `wallet`, `units` and `dispatcher` refer to the old scene and must not be used.
    Engine::Scene& fresh = *rt.runtime.Scenes().ActiveScene();
    auto& dispatcher2 = *fresh.FindObjectOfType<Core::LevelDispatcher>();
    EXPECT_NE(dispatcher2.InstanceId(), oldDispatcher) << "a new scene";
    EXPECT_TRUE(dispatcher2.IsTutorialLevel());
    EXPECT_EQ(dispatcher2.LevelNumber(), 1);
    auto& wallet2 = *fresh.FindObjectOfType<Core::PlayerWallet>();
    EXPECT_EQ(wallet2.Balance(Core::Currencies::Soft), 0.0f);
    EXPECT_EQ(wallet2.Balance(Core::Currencies::Hard), 0.0f);
    for (auto* config : fresh.FindObjectOfType<Core::UnitsDataProvider>()->Configs()) {
        EXPECT_EQ(config->Data().Level, 1) << config->Name();
        // Units go back to their own default, since some are open from the start.
        EXPECT_EQ(config->Data().IsOpened, config->IsOpenedByDefault()) << config->Name();
    }
}

}  // namespace
