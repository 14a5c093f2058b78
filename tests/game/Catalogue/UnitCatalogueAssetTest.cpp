/*
 * Checks the unit catalogue in two ways: the shipped files are loaded with Load and measured
 * against what the game needs, and small JSON texts are fed to Read to pin its defaults and error
 * messages. UnitsText puts three valid units in front of the entry under test, so that entry is
 * units[3] in the messages. LoadError turns the exception from Read into a string that can be
 * compared whole. One test also runs the shipped units through a provider and a requirement
 * handler in a scene.
 */
#include "game/Core/Catalogue/UnitCatalogueAsset.h"

#include <functional>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/scene/Scene.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Catalogue/UnitsRequirementHandler.h"
#include "support/TestRuntime.h"

namespace Korvane::Core {
namespace {

// Returns the message of a DataError, or a fixed text when nothing was thrown, so a load that
// wrongly succeeds fails the comparison with a readable value. Other exception types pass through
// and fail the test.
std::string CatalogueErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Engine::DataError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(UnitCatalogueAsset, ShippedCatalogueHasWhatTheShopAndTheBattleNeed) {
    auto asset = UnitCatalogueAsset::Load();
    // Using a missing key of these maps creates it with 0, so counting needs no setup.
    std::map<UnitType, int> perType, defaults;
    int finishBranch = 0, buy = 0, tanks = 0;
    for (const UnitConfig* unit : asset->Catalogue()) {
        ++perType[unit->Type()];
        defaults[unit->Type()] += unit->IsOpenedByDefault();
        finishBranch += unit->UnlockRequirement().Requirement == Requirements::FinishBranch;
        buy += unit->UnlockRequirement().Requirement == Requirements::Buy;
        tanks += unit->Class() == UnitClass::Tank;
        ASSERT_NE(unit->BattleStatsConfig(), nullptr);
        // No Init has run yet, so the progress must be what the asset alone gives: the unit's own
        // id and its default unlock state.
        EXPECT_EQ(unit->Data(), UnitData(unit->Id(), unit->IsOpenedByDefault()));
        for (const std::string& icon : unit->Icons())
            EXPECT_FALSE(icon.empty());
    }
    // Walks ALL_UNIT_TYPES and not the map's keys, so a type without units is noticed: it counts 0
    // and fails both checks.
    for (UnitType type : ALL_UNIT_TYPES) {
        EXPECT_GE(perType[type], 3) << NameOf(type);
        EXPECT_EQ(defaults[type], 1) << NameOf(type);
    }
    EXPECT_GE(finishBranch, 1);
    EXPECT_GE(buy, 1);
    EXPECT_EQ(tanks, 1);

    for (const char* name : {"Enemy_Standard", "Enemy_Axe", "Enemy_Chainsaw", "NinjaTPose"}) {
        const UnitConfig* unit = asset->FindByTemplate(name);
        ASSERT_NE(unit, nullptr) << name;
        EXPECT_NE(unit->BattleStatsConfig(), nullptr);
    }
    const UnitConfig* tank = asset->FindByTemplate("Tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_GT(tank->SplashRange(), 0.0f);
    // Compares addresses: the lookup by name and the unit must lead to the same stats object, not
    // to two equal copies.
    EXPECT_EQ(asset->FindBattleStats("Melee_1"),
              asset->FindByTemplate("Melee_1")->BattleStatsConfig());
    EXPECT_EQ(asset->FindByTemplate("Nothing"), nullptr);
}

TEST(UnitCatalogueAsset, ShippedMeleeBranchUnlocksStepByStepThroughTheProvider) {
    auto asset = UnitCatalogueAsset::Load();  // outlives the scene, as at run time
    Testing::TestRuntime rt;
    UnitsDataProvider* provider = nullptr;
    rt.Load([&](Engine::Scene& scene) {
        auto& object = scene.CreateGameObject("Catalogue");
        provider = &object.AddComponent<UnitsDataProvider>();
        provider->UnitConfigs = asset->Catalogue();
        object.AddComponent<UnitsRequirementHandler>().DataProvider = provider;
    });
    // Init comes after both components exist and the handler knows its provider, because the
    // unlocks below need the two to work together.
    provider->Init();

    UnitConfig* unit = &provider->GetDefaultUnitOfType(UnitType::Melee);
    std::vector<std::string> unlocked;
    // Two unlocks are expected, so the third pass should end at the break. A longer branch would
    // add a third name and fail the comparison below.
    for (int step = 0; step < 3; ++step) {
        // IncrementLevel has no cap of its own, so the loop condition is what stops the unit at
        // MAX_LEVELS.
        while (unit->Data().Level < UnitConfig::MAX_LEVELS)
            unit->IncrementLevel();
        // A newly unlocked unit becomes the selection of its type, so asking for the selection
        // shows whether the finished unit opened another one.
        UnitConfig& selected = provider->GetSelectedUnitOfType(UnitType::Melee);
        if (&selected == unit) break;  // nothing waits on this one
        unlocked.push_back(selected.Name());
        unit = &selected;
    }
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Swordsman", "Knight"}));
    EXPECT_FALSE(provider->GetUnitById(14).Data().IsOpened);  // bought in the shop only
}

// One valid stats entry; the units in the texts below refer to it by its name "S".
constexpr const char* STATS = R"({"stats": [
    {"Name": "S", "BaseHealth": 100, "HealthProgression": 1.1, "HealthWinsInARowMultiplier": 0.1,
     "BaseDamage": 20, "DamageProgression": 1.1, "DamageWinsInARowMultiplier": 0.1,
     "AttackCooldown": 1, "SearchRange": 15, "AttackRange": 1.5}]})";

// One default unit per type; `extra` is spliced in as more entries.
std::string UnitsText(const std::string& extra) {
    // The built entries get ids 1 to 3 and templates T1 to T3, so the first spliced entry is
    // units[3] and needs another id and template to avoid a clash.
    std::string units;
    int id = 1;
    for (const char* type : {"Barricade", "Melee", "Ranged"}) {
        units += R"({"Id": )" + std::to_string(id) + R"(, "Name": "n", "Type": ")" + type +
                 R"(", "Template": "T)" + std::to_string(id) +
                 R"(", "Class": "MeleePlayer", "Stats": "S", "EnergyCost": 1, "BasePrice": 10,
                   "IsOpenedByDefault": true, "Icons": ["a", "b", "c", "d"]},)";
        ++id;
    }
    units += extra;
    // JSON allows no comma before the closing bracket. With an empty `extra` the text still ends
    // in the comma of the third entry, which is removed here.
    if (units.back() == ',') units.pop_back();
    return R"({"units": [)" + units + "]}";
}

std::string LoadError(const std::string& units, const std::string& stats = STATS) {
    return CatalogueErrorOf([&] {
        UnitCatalogueAsset::Read(ConfigReader::FromText(units, "assets/config/units.json"),
                                 ConfigReader::FromText(stats, "assets/config/battle_stats.json"));
    });
}

// Left without its closing brace, so a test can append more fields before it adds the brace
// itself.
const std::string UNIT_4 =
    R"({"Id": 4, "Name": "x", "Type": "Melee", "Template": "T4", "Class": "MeleePlayer",
        "Stats": "S", "EnergyCost": 1, "BasePrice": 1, "Icons": ["a", "b", "c", "d"])";

TEST(UnitCatalogueAsset, ReadsOptionalFieldsWithTheirDefaults) {
    auto asset =
        UnitCatalogueAsset::Read(ConfigReader::FromText(UnitsText(UNIT_4 + "}"), "units.json"),
                                 ConfigReader::FromText(STATS, "battle_stats.json"));
    // Index 3 is UNIT_4, behind the three default units.
    const UnitConfig* unit = asset->Catalogue().at(3);
    EXPECT_EQ(unit->Bonus().Type, BonusTypes::None);
    EXPECT_EQ(unit->UnlockRequirement().Requirement, Requirements::None);
    EXPECT_FALSE(unit->IsOpenedByDefault());
    EXPECT_TRUE(asset->OtherUnits().empty());
}

TEST(UnitCatalogueAsset, RejectsInconsistentCataloguesNamingFileAndField) {
    EXPECT_EQ(LoadError(UnitsText(R"({"Id": 4, "Name": "x", "Type": "Melee", "Template": "T4",
        "Class": "MeleePlayer", "Stats": "Nope", "EnergyCost": 1, "BasePrice": 1,
        "Icons": ["a", "b", "c", "d"]})")),
              "assets/config/units.json: units[3].Stats: unknown battle stats \"Nope\"");
    // Id 2 belongs to the second built entry, hence units[1] in the message.
    EXPECT_EQ(LoadError(UnitsText(R"({"Id": 2, "Name": "x", "Type": "Melee", "Template": "T4",
        "Class": "MeleePlayer", "Stats": "S", "EnergyCost": 1, "BasePrice": 1,
        "Icons": ["a", "b", "c", "d"]})")),
              "assets/config/units.json: units[3].Id: duplicate unit id 2 (also units[1])");
    // For FinishBranch the value is the id of another unit; the catalogue here has ids 1 to 4, so
    // 9 leads nowhere.
    EXPECT_EQ(LoadError(UnitsText(UNIT_4 + R"(, "UnlockRequirement": {"Requirement":
        "FinishBranch", "Value": 9}})")),
              "assets/config/units.json: units[3].UnlockRequirement.Value: no catalogue unit has "
              "id 9");
    EXPECT_EQ(LoadError(UnitsText(UNIT_4 + R"(, "UnlockRequirement": {"Requirement": "Buy",
        "Value": -5}})")),
              "assets/config/units.json: units[3].UnlockRequirement.Value: must be greater than 0, "
              "got -5");
    // A Tank must bring a Splash field, which the MeleePlayer units here leave out without an
    // error.
    EXPECT_EQ(LoadError(UnitsText(R"({"Id": 4, "Name": "x", "Type": "Melee", "Template": "T4",
        "Class": "Tank", "Stats": "S", "EnergyCost": 1, "BasePrice": 1,
        "Icons": ["a", "b", "c", "d"]})")),
              "assets/config/units.json: units[3].Splash: missing field");
    EXPECT_EQ(LoadError(UnitsText(R"({"Id": 4, "Name": "x", "Type": "Melee", "Template": "T1",
        "Class": "MeleePlayer", "Stats": "S", "EnergyCost": 1, "BasePrice": 1,
        "Icons": ["a", "b", "c", "d"]})")),
              "assets/config/units.json: units[3].Template: template \"T1\" is used twice (also "
              "units[0])");
    // UNIT_4 already has four icons. The appended key repeats the name and the parser keeps the
    // later value, so one element is counted.
    EXPECT_EQ(LoadError(UnitsText(UNIT_4 + R"(, "Icons": ["a"]})")),
              "assets/config/units.json: units[3].Icons: expected 4 elements, got 1");
    // The lone unit is a Melee default, so Barricade and Ranged both lack one; the message names
    // Barricade.
    EXPECT_EQ(LoadError(R"({"units": [{"Id": 1, "Name": "n", "Type": "Melee", "Template": "T",
        "Class": "MeleePlayer", "Stats": "S", "EnergyCost": 1, "BasePrice": 1,
        "IsOpenedByDefault": true, "Icons": ["a", "b", "c", "d"]}]})"),
              "assets/config/units.json: units: no unit of type Barricade is opened by default");
    // The entry lacks the other stats fields too, so this also shows that BaseHealth is
    // range-checked before their absence is reported.
    EXPECT_EQ(LoadError(UnitsText(""), R"({"stats": [{"Name": "S", "BaseHealth": 0}]})"),
              "assets/config/battle_stats.json: stats[0].BaseHealth: must be greater than 0, got "
              "0");
}

}  // namespace
}  // namespace Korvane::Core
