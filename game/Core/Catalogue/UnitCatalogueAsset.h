#pragma once
// Every unit kind of the game and their battle stats, read from units.json and battle_stats.json.
//
// The asset owns the UnitConfig and UnitBattleStatsConfig objects; they stay at the same address
// for the asset's life, which is meant to be the whole run (start-up keeps it).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Core/Config/ConfigReader.h"
#include "game/Core/Units/UnitBattleStatsConfig.h"
#include "game/Core/Units/UnitConfig.h"

namespace Korvane::Core {

class UnitCatalogueAsset {
public:
    static constexpr const char* UNITS_FILE = "units.json";
    static constexpr const char* BATTLE_STATS_FILE = "battle_stats.json";
    /// Tells whether a unit template of this name can be built; empty: every name is.
    using TemplateCheck = std::function<bool(std::string_view)>;

    /// Reads both files from `<assetsDirectory>/config/`; throws Engine::DataError naming file and
    /// field for anything unusable.
    static std::unique_ptr<UnitCatalogueAsset> Load(
        const std::filesystem::path& assetsDirectory = ConfigReader::DefaultAssetsDirectory(),
        const TemplateCheck& isKnownTemplate = {});
    static std::unique_ptr<UnitCatalogueAsset> Read(const ConfigReader& units,
                                                    const ConfigReader& battleStats,
                                                    const TemplateCheck& isKnownTemplate = {});

    UnitCatalogueAsset(const UnitCatalogueAsset&) = delete;
    UnitCatalogueAsset& operator=(const UnitCatalogueAsset&) = delete;

    /// The player's catalogue in catalogue order (the order of the file).
    const std::vector<UnitConfig*>& Catalogue() const { return _catalogue; }
    /// Unit kinds outside the catalogue: the enemy kinds and the special ninja.
    const std::vector<UnitConfig*>& OtherUnits() const { return _otherUnits; }
    /// Catalogue and other units alike, by template name; null when none.
    UnitConfig* FindByTemplate(std::string_view templateName) const;
    const UnitBattleStatsConfig* FindBattleStats(std::string_view name) const;
    const std::vector<std::unique_ptr<UnitBattleStatsConfig>>& BattleStats() const {
        return _battleStats;
    }

private:
    UnitCatalogueAsset() = default;
    void ReadBattleStats(const ConfigReader& file);
    void ReadUnits(const ConfigReader& file, const TemplateCheck& isKnownTemplate);
    void CheckCatalogue(const ConfigReader::Node& units) const;
    /// "12 -> 13 -> 12" when `start`'s FinishBranch prerequisites lead back to it.
    std::optional<std::string> FinishBranchCycle(const UnitConfig& start) const;

    std::vector<std::unique_ptr<UnitBattleStatsConfig>> _battleStats;
    std::vector<std::unique_ptr<UnitConfig>> _units;
    std::vector<UnitConfig*> _catalogue;
    std::vector<UnitConfig*> _otherUnits;
};

}  // namespace Korvane::Core
