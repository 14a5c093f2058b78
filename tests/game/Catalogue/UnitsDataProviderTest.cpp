/*
 * Drives the unit catalogue through simulated starts, frames, focus changes and a quit, and checks
 * what it keeps in memory, in UnitsData.json and in the key-value store. A test installs
 * configurations with Use or UseFullCatalogue, may plant a file or a stored selection, and then
 * calls Start, which wires the provider and runs Init. Levels and unlock flags are read back
 * through the configurations, while selections also live in the store under a key per unit type.
 * Repeating the catalogue setup and Start within one test acts as a restart, because the runtime
 * and its saved data stay.
 */
#include "game/Core/Catalogue/UnitsDataProvider.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/ContentSeal.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Catalogue/UnitsRequirementHandler.h"
#include "support/TestRuntime.h"

namespace Korvane::Core {
namespace {

UnitConfig::Settings Unit(int id, UnitType type, bool isDefault,
                          Requirements requirement = Requirements::None, float value = 0.0f) {
    UnitConfig::Settings settings;
    settings.Id = id;
    settings.Name = "unit " + std::to_string(id);
    settings.Type = type;
    settings.IsOpenedByDefault = isDefault;
    // The number's meaning depends on the requirement: for FinishBranch it is the id of the unit
    // that must come first, so 10 on unit 11 means "after unit 10".
    settings.UnlockRequirement = {requirement, value, ""};
    return settings;
}

class UnitsDataProviderTest : public ::testing::Test {
protected:
    /// Barricade 1; Melee 10 (default), 11 after 10, 12 after 11, 13 bought; Ranged 20.
    void UseFullCatalogue() {
        Use({Unit(1, UnitType::Barricade, true), Unit(10, UnitType::Melee, true),
             Unit(11, UnitType::Melee, false, Requirements::FinishBranch, 10),
             Unit(12, UnitType::Melee, false, Requirements::FinishBranch, 11),
             Unit(13, UnitType::Melee, false, Requirements::Buy, 50),
             Unit(20, UnitType::Ranged, true)});
    }
    /// Fresh configurations, as after a restart; the old ones stay alive as assets do.
    void Use(std::vector<UnitConfig::Settings> units) {
        // The provider of an earlier Start holds raw pointers to these objects, so they are moved
        // aside rather than destroyed while its scene may still be loaded.
        for (auto& config : configs)
            retired.push_back(std::move(config));
        // Moving leaves null pointers behind; without the clear, Config would dereference them.
        configs.clear();
        for (auto& settings : units)
            configs.push_back(std::make_unique<UnitConfig>(settings));
    }
    // Searches the current set only, so after a second Use the same id gives the new object and
    // not the retired one. An unknown id throws, which fails the test at once.
    UnitConfig& Config(int id) {
        for (auto& config : configs)
            if (config->Id() == id) return *config;
        throw std::logic_error("no config");
    }

    /// Loads a scene with the provider and the requirement handler, then runs Init.
    UnitsDataProvider& Start() {
        rt.Load([this](Engine::Scene& scene) {
            auto& object = scene.CreateGameObject("Catalogue");
            provider = &object.AddComponent<UnitsDataProvider>();
            // The order of this list matters: the saved file lists its records in catalogue order,
            // not by id.
            for (auto& config : configs)
                provider->UnitConfigs.push_back(config.get());
            object.AddComponent<UnitsRequirementHandler>().DataProvider = provider;
        });
        // Init comes after the load, when the handler is already in the scene and has its
        // DataProvider.
        provider->Init();
        return *provider;
    }
    // Writes the text as given, without a checksum; the provider loads such plain JSON too, which
    // lets tests plant handwritten records.
    void WriteSaved(std::string_view text) { Data().WriteTextAtomic("UnitsData.json", text); }
    std::string Saved() { return Data().ReadText("UnitsData.json").value_or("(none)"); }
    // The file as the game laid it out, with its checksum checked and left out.
    std::string SavedContent() {
        Engine::ContentSeal::Opened opened = Engine::ContentSeal::Open(Saved());
        EXPECT_EQ(opened.state, Engine::ContentSeal::State::Intact);
        return opened.content;
    }
    Engine::DataDirectory& Data() { return rt.runtime.Data(); }
    Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Current(); }

    // Configurations outlive the scene, as the run's assets do.
    std::vector<std::unique_ptr<UnitConfig>> retired;
    std::vector<std::unique_ptr<UnitConfig>> configs;
    // Declared after the configurations on purpose: members are destroyed in reverse order, so the
    // runtime goes first and its components never outlast the objects they point to.
    Testing::TestRuntime rt;
    UnitsDataProvider* provider = nullptr;
};

TEST_F(UnitsDataProviderTest, FirstStartUsesDefaultsAndWritesTheFileOnlyOnAFocusChange) {
    Use({Unit(5, UnitType::Ranged, true), Unit(3, UnitType::Barricade, true),
         Unit(4, UnitType::Melee, true), Unit(6, UnitType::Melee, false)});
    auto& catalogue = Start();
    for (auto& config : configs) {
        EXPECT_EQ(config->Data().Level, 1);
        EXPECT_EQ(config->Data().IsOpened, config->IsOpenedByDefault());
    }
    // Comparing addresses checks that the catalogue hands out the very configuration object it was
    // given, not an equal copy.
    EXPECT_EQ(&catalogue.GetSelectedUnitOfType(UnitType::Barricade), &Config(3));
    EXPECT_EQ(&catalogue.GetSelectedUnitOfType(UnitType::Melee), &Config(4));
    EXPECT_EQ(Store().GetInt("Selected_Barricade", -1), 3);
    EXPECT_EQ(Store().GetInt("Selected_Melee", -1), 4);
    EXPECT_EQ(Store().GetInt("Selected_Ranged", -1), 5);
    EXPECT_FALSE(Data().Exists("UnitsData.json"));

    Config(4).IncrementLevel();
    // No frame is stepped between the upgrade and the check, so it is the focus change that writes
    // the file here.
    rt.runtime.SetApplicationFocus(false);
    EXPECT_EQ(SavedContent(), R"({
    "DataArray": [
        {
            "Id": 5,
            "Level": 1,
            "IsOpened": true
        },
        {
            "Id": 3,
            "Level": 1,
            "IsOpened": true
        },
        {
            "Id": 4,
            "Level": 2,
            "IsOpened": true
        },
        {
            "Id": 6,
            "Level": 1,
            "IsOpened": false
        }
    ]
}
)");
}

TEST_F(UnitsDataProviderTest, SavedProgressSurvivesQuitAndTheNextStart) {
    UseFullCatalogue();
    Start();
    Config(10).IncrementLevel();
    Config(13).Unlock();
    rt.runtime.Quit();
    EXPECT_NE(Saved(), "(none)");

    // The new configurations start from their settings, with unit 13 locked, so level 2 and the
    // unlocked state below can only come from what was saved at quit.
    UseFullCatalogue();
    auto& catalogue = Start();
    EXPECT_EQ(Config(10).Data().Level, 2);
    EXPECT_TRUE(Config(13).Data().IsOpened);
    EXPECT_EQ(&catalogue.GetSelectedUnitOfType(UnitType::Melee), &Config(13));
}

TEST_F(UnitsDataProviderTest, StoredSelectionOfALockedOrUnknownUnitFallsBackToTheDefault) {
    UseFullCatalogue();
    // Both stored ids are unusable for different reasons: 11 exists but is locked, 99 has no
    // configuration. The fallback for Melee is also written back to the store, replacing 11 with
    // 10.
    Store().SetInt("Selected_Melee", 11);   // locked
    Store().SetInt("Selected_Ranged", 99);  // no longer in the catalogue
    Engine::LogCapture log;
    auto& catalogue = Start();
    EXPECT_EQ(&catalogue.GetSelectedUnitOfType(UnitType::Melee), &Config(10));
    EXPECT_EQ(Store().GetInt("Selected_Melee"), 10);
    EXPECT_EQ(&catalogue.GetSelectedUnitOfType(UnitType::Ranged), &Config(20));
    EXPECT_EQ(log.Count(Engine::LogKind::Warning, "stored selection 99"), 1);
}

TEST_F(UnitsDataProviderTest, TypeLevelSumsTheUnlockedEntriesOnly) {
    UseFullCatalogue();
    WriteSaved(R"({"DataArray": [{"Id": 10, "Level": 4, "IsOpened": true},
        {"Id": 11, "Level": 2, "IsOpened": true}, {"Id": 12, "Level": 1, "IsOpened": false}]})");
    auto& catalogue = Start();
    // Unit 10 at level 4 plus unit 11 at level 2 gives 6. Unit 12 is locked, so its level 1 does
    // not count, and neither does unit 13, which has no record and stays locked.
    EXPECT_EQ(catalogue.GetLevelOfUnitType(UnitType::Melee), 6);
    EXPECT_EQ(catalogue.GetLevelOfUnitType(UnitType::Barricade), 1);
    // Unlike the level sum, this list includes locked units: 10, 11, 12 and 13.
    EXPECT_EQ(catalogue.GetConfigsOfUnitType(UnitType::Melee).size(), 4u);
}

TEST_F(UnitsDataProviderTest, FinishBranchUnlocksAtLevelNineAndBecomesTheSelection) {
    UseFullCatalogue();
    WriteSaved(R"({"DataArray": [{"Id": 10, "Level": 7, "IsOpened": true}]})");
    auto& catalogue = Start();
    std::vector<std::string> order;
    // Both subscriptions append to one vector, so the test sees the order across the two events:
    // the skin upgrade of unit 10 is announced before the unlock it causes.
    Engine::EventSubscription skins(UnitConfig::OnSkinUpgraded, [&](UnitConfig& c) {
        order.push_back("skin " + std::to_string(c.Id()));
    });
    Engine::EventSubscription unlocks(UnitConfig::OnUnlocked, [&](UnitConfig& c) {
        order.push_back("unlock " + std::to_string(c.Id()));
    });

    Config(10).IncrementLevel();  // level 8
    EXPECT_FALSE(Config(11).Data().IsOpened);
    EXPECT_TRUE(order.empty());

    Config(10).IncrementLevel();  // level 9
    EXPECT_TRUE(Config(11).Data().IsOpened);
    EXPECT_FALSE(Config(12).Data().IsOpened);  // its prerequisite is only at level 1
    EXPECT_EQ(&catalogue.GetSelectedUnitOfType(UnitType::Melee), &Config(11));
    EXPECT_EQ(order, (std::vector<std::string>{"skin 10", "unlock 11"}));
}

TEST_F(UnitsDataProviderTest, AChainOfFinishBranchUnitsUnlocksWithinOneUpdate) {
    UseFullCatalogue();
    // Unit 11 is already at level 9 while still locked. Raising unit 10 from 8 to 9 unlocks 11,
    // which at once meets the condition of 12, and the last unit unlocked ends up selected.
    WriteSaved(R"({"DataArray": [{"Id": 10, "Level": 8, "IsOpened": true},
        {"Id": 11, "Level": 9, "IsOpened": false}]})");
    auto& catalogue = Start();
    Config(10).IncrementLevel();
    EXPECT_TRUE(Config(11).Data().IsOpened);
    EXPECT_TRUE(Config(12).Data().IsOpened);
    EXPECT_FALSE(Config(13).Data().IsOpened);  // bought, never unlocked by the handler
    EXPECT_EQ(&catalogue.GetSelectedUnitOfType(UnitType::Melee), &Config(12));
}

TEST_F(UnitsDataProviderTest, LockingTheSelectedUnitSelectsTheDefaultAgain) {
    UseFullCatalogue();
    auto& catalogue = Start();
    Config(13).Unlock();
    EXPECT_EQ(&catalogue.GetSelectedUnitOfType(UnitType::Melee), &Config(13));
    int updates = 0;
    // Subscribed after the unlock, so only the updates caused by Lock are counted.
    Engine::EventSubscription counting(catalogue.OnUpdated, [&] { ++updates; });
    Config(13).Lock();
    EXPECT_EQ(&catalogue.GetSelectedUnitOfType(UnitType::Melee), &Config(10));
    EXPECT_EQ(updates, 2);  // the repaired selection, then the entry's update
}

TEST_F(UnitsDataProviderTest, RecordsAndEntriesThatDoNotMatchAreReconciled) {
    UseFullCatalogue();
    // Of the two records for unit 10 the first one wins, so its level is 5 and not 2.
    WriteSaved(R"({"DataArray": [{"Id": 77, "Level": 3, "IsOpened": true},
        {"Id": 10, "Level": 5, "IsOpened": true}, {"Id": 10, "Level": 2, "IsOpened": true}]})");
    Engine::LogCapture log;
    Start();
    EXPECT_EQ(Config(10).Data().Level, 5);
    EXPECT_EQ(Config(20).Data(), UnitData(20, true));  // not in the file: first-run defaults
    EXPECT_EQ(log.Count(Engine::LogKind::Warning, "saved unit 77 is not in the catalogue"), 1);
    EXPECT_EQ(log.Count(Engine::LogKind::Warning, "saved unit 10 appears twice"), 1);

    // One update per entry, not two: the duplicate record did not subscribe the entry again.
    int updates = 0;
    Engine::EventSubscription counting(provider->OnUpdated, [&] { ++updates; });
    Config(10).IncrementLevel();
    EXPECT_EQ(updates, 1);

    rt.runtime.SetApplicationFocus(true);
    EXPECT_EQ(Saved().find("77"), std::string::npos);
}

TEST_F(UnitsDataProviderTest, ABadRecordCostsOnlyItselfAndALevelOutOfRangeIsRepaired) {
    UseFullCatalogue();
    // Two records cannot be read: unit 10 has text as its level and unit 11 has no Level field.
    // Three can be read but hold a level out of range: 0, 1000000 and -7. This gives the two drops
    // and three repairs counted below.
    WriteSaved(R"({"DataArray": [{"Id": 1, "Level": 4, "IsOpened": true},
        {"Id": 10, "Level": "high", "IsOpened": true}, {"Id": 11, "Lvl": 3, "IsOpened": true},
        {"Id": 20, "Level": 0, "IsOpened": true}, {"Id": 12, "Level": 1000000, "IsOpened": true},
        {"Id": 13, "Level": -7, "IsOpened": true}]})");
    Engine::LogCapture log;
    Start();
    EXPECT_EQ(Config(1).Data().Level, 4);
    EXPECT_EQ(Config(10).Data(), UnitData(10, true));   // dropped: first-run defaults
    EXPECT_EQ(Config(11).Data(), UnitData(11, false));  // dropped
    for (int id : {20, 12, 13}) {                       // repaired, kept unlocked
        EXPECT_EQ(Config(id).Data().Level, 1) << id;
        EXPECT_TRUE(Config(id).Data().IsOpened) << id;
    }
    EXPECT_EQ(log.Count(Engine::LogKind::Warning, "the record is dropped"), 2);
    EXPECT_EQ(log.Count(Engine::LogKind::Warning, "repaired to 1"), 3);
    // Bad records inside well-formed JSON do not make the whole file damaged, so nothing is set
    // aside.
    EXPECT_FALSE(Data().Exists("UnitsData.json.damaged-1"));
    rt.Step();  // the repaired file is written back
    EXPECT_EQ(Saved().find("high"), std::string::npos);
    EXPECT_NE(Saved().find("\"Level\": 4"), std::string::npos);
}

TEST_F(UnitsDataProviderTest, ProgressIsSavedAtTheEndOfTheFrameItChangesIn) {
    UseFullCatalogue();
    Start();
    // Two upgrades within one frame take the level from 1 to 3; the file appears when the frame
    // ends and holds the final value.
    Config(10).IncrementLevel();
    Config(10).IncrementLevel();
    EXPECT_FALSE(Data().Exists("UnitsData.json"));
    rt.Step();  // a game killed after this frame keeps the upgrade
    EXPECT_NE(Saved().find("\"Level\": 3"), std::string::npos);
}

// A file cut short (a crash of the machine, a full disk) is set aside; the last good generation
// kept beside it comes back, so at most the last change is lost.
TEST_F(UnitsDataProviderTest, ADamagedFileIsSetAsideAndTheLastGoodGenerationRestored) {
    UseFullCatalogue();
    Start();
    Config(10).IncrementLevel();
    rt.Step();  // generation 1: level 2
    Config(10).IncrementLevel();
    rt.Step();  // generation 2: level 3, generation 1 kept beside it
    for (bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup);
        // Forty characters break off inside the JSON, so the file can no longer be read whole.
        std::string cut = Saved().substr(0, 40);
        // Removes what the first pass set aside, so that the same name holds this pass's cut text.
        Data().Delete("UnitsData.json.damaged-1");
        if (!withBackup) Data().Delete("UnitsData.json.bak");
        WriteSaved(cut);
        Engine::LogCapture log;
        UseFullCatalogue();
        Start();
        // The cut file held level 3 in the first pass and its backup level 2, which comes back.
        // Without a backup the unit starts again at its first-run level 1.
        EXPECT_EQ(Config(10).Data().Level, withBackup ? 2 : 1);
        EXPECT_EQ(Data().ReadText("UnitsData.json.damaged-1").value_or(""), cut);
        EXPECT_EQ(log.Count(Engine::LogKind::Warning, "UnitsData.json is damaged"), 1);
        // Taking the list also empties it: the second pass again finds exactly one entry.
        auto told = Data().TakeSetAsideFiles();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].restored, withBackup);
        // A change and a frame leave a complete file behind for the next pass to cut.
        Config(10).IncrementLevel();
        rt.Step();
    }
}

TEST_F(UnitsDataProviderTest, ClearDataRemovesFileAndPreferencesAndStopsSaving) {
    UseFullCatalogue();
    auto& catalogue = Start();
    Config(10).IncrementLevel();
    rt.runtime.SetApplicationFocus(false);
    ASSERT_TRUE(Data().Exists("UnitsData.json"));
    // A key that does not belong to the catalogue shows that ClearData reaches beyond the unit
    // selections.
    Store().SetInt("Level", 4);

    catalogue.ClearData();
    EXPECT_FALSE(Data().Exists("UnitsData.json"));
    EXPECT_FALSE(Store().HasKey("Level"));
    EXPECT_FALSE(Store().HasKey("Selected_Melee"));
    // A focus change normally saves, so this checks that the cleared provider does not bring the
    // file back from the values it still has in memory.
    rt.runtime.SetApplicationFocus(true);
    EXPECT_FALSE(Data().Exists("UnitsData.json"));
}

TEST_F(UnitsDataProviderTest, LookupsFailForUnknownIdsAndBeforeInit) {
    UseFullCatalogue();
    auto& catalogue = Start();
    EXPECT_EQ(&catalogue.GetUnitById(13), &Config(13));
    EXPECT_THROW(catalogue.GetUnitById(999), Engine::ArgumentError);

    // Built outside a scene with no configurations and no Init. These calls report a setup error,
    // whereas an unknown id on a running catalogue is an argument error.
    UnitsDataProvider uninitialised;
    EXPECT_THROW(uninitialised.GetSelectedUnitOfType(UnitType::Melee), Engine::SetupError);
    EXPECT_THROW(uninitialised.GetDefaultUnitOfType(UnitType::Melee), Engine::SetupError);
    EXPECT_THROW(uninitialised.Init(), Engine::SetupError);  // an empty catalogue
}

}  // namespace
}  // namespace Korvane::Core
