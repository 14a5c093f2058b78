/*
 * Builds the unit kinds and their battle stats from two configuration files and refuses data that
 * would break saved progress, templates or unlocks. Battle stats are read first because unit
 * entries are resolved against them by name. Units of both lists go into one owning vector, with
 * plain pointers sorted into the player's catalogue or the rest. The catalogue then gets the
 * checks that need the whole list, such as those on unlock prerequisites.
 */
#include "game/Core/Catalogue/UnitCatalogueAsset.h"

#include <map>
#include <optional>

#include "game/Core/Catalogue/UnitBattleStatsConfigReader.h"
#include "game/Core/Catalogue/UnitConfigReader.h"
#include "game/Core/Config/ConfigNameIndex.h"

namespace Korvane::Core {

std::unique_ptr<UnitCatalogueAsset> UnitCatalogueAsset::Load(
    const std::filesystem::path& assetsDirectory, const TemplateCheck& isKnownTemplate) {
    return Read(ConfigReader::Load(UNITS_FILE, assetsDirectory),
                ConfigReader::Load(BATTLE_STATS_FILE, assetsDirectory), isKnownTemplate);
}

std::unique_ptr<UnitCatalogueAsset> UnitCatalogueAsset::Read(const ConfigReader& units,
                                                             const ConfigReader& battleStats,
                                                             const TemplateCheck& isKnownTemplate) {
    // The constructor is private and std::make_unique cannot reach it, hence the plain new.
    std::unique_ptr<UnitCatalogueAsset> asset(new UnitCatalogueAsset());
    asset->ReadBattleStats(battleStats);
    asset->ReadUnits(units, isKnownTemplate);
    return asset;
}

void UnitCatalogueAsset::ReadBattleStats(const ConfigReader& file) {
    ConfigReader::Node root = file.Root();
    root.ExpectOnlyFields({"stats"});
    ConfigNameIndex<const UnitBattleStatsConfig> names("battle stats");
    for (const ConfigReader::Node& node : root.Array("stats")) {
        // Each config is allocated on its own, so references to it stay valid when the vector
        // grows.
        _battleStats.push_back(
            std::make_unique<UnitBattleStatsConfig>(UnitBattleStatsConfigReader::Read(node)));
        names.Add(node.Child("Name"), *_battleStats.back());
    }
}

void UnitCatalogueAsset::ReadUnits(const ConfigReader& file, const TemplateCheck& isKnownTemplate) {
    ConfigNameIndex<const UnitBattleStatsConfig> stats("battle stats");
    for (const auto& config : _battleStats)
        stats.Add(config->Name, *config);

    ConfigReader::Node root = file.Root();
    root.ExpectOnlyFields({"units", "otherUnits"});
    // Declared outside readList, so ids and templates are unique across both lists: an enemy kind
    // cannot reuse a catalogue unit's id.
    std::map<int, std::string> idsSeen;  // id -> field path of its first use
    std::map<std::string, std::string> templatesSeen;
    auto readList = [&](const char* key, bool isPlayerUnit, std::vector<UnitConfig*>& into) {
        for (const ConfigReader::Node& node : root.Array(key)) {
            UnitConfig::Settings settings = UnitConfigReader::Read(node, stats, isPlayerUnit);
            if (isKnownTemplate && !isKnownTemplate(settings.TemplateName))
                node.Child("Template")
                    .Fail("no unit template named \"" + settings.TemplateName + "\"");
            // Ids key the saved progress and templates carry one Config: both must be unique.
            if (auto [it, isNew] = idsSeen.emplace(settings.Id, node.Path()); !isNew)
                node.Child("Id").Fail("duplicate unit id " + std::to_string(settings.Id) +
                                      " (also " + it->second + ")");
            // emplace leaves an existing entry alone, so it->second is still the path of the first
            // use.
            if (auto [it, isNew] = templatesSeen.emplace(settings.TemplateName, node.Path());
                !isNew)
                node.Child("Template")
                    .Fail("template \"" + settings.TemplateName + "\" is used twice (also " +
                          it->second + ")");
            _units.push_back(std::make_unique<UnitConfig>(std::move(settings)));
            into.push_back(_units.back().get());
        }
    };
    readList("units", true, _catalogue);
    if (root.Has("otherUnits")) readList("otherUnits", false, _otherUnits);
    CheckCatalogue(root.Child("units"));
}

void UnitCatalogueAsset::CheckCatalogue(const ConfigReader::Node& units) const {
    if (_catalogue.empty()) units.Fail("the catalogue has no units");
    // Each type in ALL_UNIT_TYPES needs a unit that is open from the start. Only the catalogue is
    // searched, so other units do not count.
    for (UnitType type : ALL_UNIT_TYPES) {
        bool hasDefault = false;
        for (const UnitConfig* config : _catalogue)
            hasDefault = hasDefault || (config->Type() == type && config->IsOpenedByDefault());
        if (!hasDefault)
            units.Fail("no unit of type " + std::string(NameOf(type)) + " is opened by default");
    }
    // nodes[i] belongs to _catalogue[i] because readList adds one unit per array element, in file
    // order.
    std::vector<ConfigReader::Node> nodes = units.AsArray();
    for (std::size_t i = 0; i < _catalogue.size(); ++i) {
        const UnlockRequirement& requirement = _catalogue[i]->UnlockRequirement();
        if (requirement.Requirement != Requirements::FinishBranch) continue;
        // FinishBranchCycle converts the value in the same way. The two must agree, or its walk
        // would follow a different unit from the one checked here.
        int prerequisite = static_cast<int>(requirement.Value);
        ConfigReader::Node value = nodes[i].Child("UnlockRequirement").Child("Value");
        // Caught here, this gets its own message instead of the circle report "12 -> 12".
        if (prerequisite == _catalogue[i]->Id()) value.Fail("a unit cannot require itself");
        bool found = false;
        for (const UnitConfig* other : _catalogue)
            found = found || other->Id() == prerequisite;
        if (!found) value.Fail("no catalogue unit has id " + std::to_string(prerequisite));
    }
    // Starts once from each unit, because a walk recognises only a circle that contains its own
    // start.
    for (std::size_t i = 0; i < _catalogue.size(); ++i)
        if (auto cycle = FinishBranchCycle(*_catalogue[i]))
            nodes[i]
                .Child("UnlockRequirement")
                .Child("Value")
                .Fail("FinishBranch requirements go round in a circle (" + *cycle +
                      "): none of these units can ever be unlocked");
}

std::optional<std::string> UnitCatalogueAsset::FinishBranchCycle(const UnitConfig& start) const {
    auto prerequisiteOf = [&](const UnitConfig& unit) -> const UnitConfig* {
        if (unit.UnlockRequirement().Requirement != Requirements::FinishBranch) return nullptr;
        for (const UnitConfig* other : _catalogue)
            if (other->Id() == static_cast<int>(unit.UnlockRequirement().Value)) return other;
        return nullptr;
    };
    std::string chain = std::to_string(start.Id());
    // A chain without a circle ends within the catalogue's size.
    const UnitConfig* unit = &start;
    // With 12 requiring 13 and 13 requiring 12, the walk from 12 adds 13, then 12, and returns "12
    // -> 13 -> 12" on its second step. From a unit 11 that requires 12 it never gets back to 11,
    // so the step limit is what ends it.
    for (std::size_t step = 0; step < _catalogue.size(); ++step) {
        unit = prerequisiteOf(*unit);
        if (!unit) return std::nullopt;
        chain += " -> " + std::to_string(unit->Id());
        if (unit == &start) return chain;
    }
    return std::nullopt;  // a circle further on, reported at one of its own units
}

// Template names are unique across both lists, so the first match is the only one.
UnitConfig* UnitCatalogueAsset::FindByTemplate(std::string_view templateName) const {
    for (const auto& unit : _units)
        if (unit->TemplateName() == templateName) return unit.get();
    return nullptr;
}

const UnitBattleStatsConfig* UnitCatalogueAsset::FindBattleStats(std::string_view name) const {
    for (const auto& stats : _battleStats)
        if (stats->Name == name) return stats.get();
    return nullptr;
}

}  // namespace Korvane::Core
