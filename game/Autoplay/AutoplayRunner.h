#pragma once
// Plays the game headless with the autoplay player and reports each level.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Autoplay/AutoplayShopper.h"

namespace Korvane::Autoplay {

struct LevelReport;

struct AutoplayOptions {
    /// Levels played (attempts: a lost level replayed counts again).
    int levels = 10;
    /// When above 0, the run stops once it has won level `untilLevel`; `levels` then only caps
    /// the attempts.
    int untilLevel = 0;
    std::uint64_t seed = 1;
    /// The profile played on; empty: the autoplay's own (Launch::AutoplayProfileDirectory).
    std::filesystem::path dataDirectory;
    /// Start from an empty profile; the previous one is kept aside (Launch::KeepProfileAside).
    bool fresh = false;
    /// The report stream carries only JSON: one object per level, then the summary.
    bool json = false;
    /// Game seconds after which a level that has not ended is given up as lost.
    double levelTimeout = 900.0;
    /// Frames after which the run stops whatever it has played; 0: no limit.
    std::uint64_t maxFrames = 0;
    /// Record each level's replay in the profile's replays/ folder (the benchmark turns it off
    /// to measure its cost).
    bool record = true;
    /// Called with each level's report once it is complete (beside the report stream).
    std::function<void(const LevelReport&)> onLevel;
    /// Keep every level's report in the summary. A long run that only streams them keeps none,
    /// so its memory does not grow with the levels played.
    bool keepLevelReports = true;
};

struct LevelReport {
    int levelNumber = 0;
    std::string world;
    std::string location;
    bool victory = false;
    double gameSeconds = 0.0;
    int unitsPlaced = 0;
    int enemiesKilled = 0;
    /// After the level's reward and the shopping that followed it.
    float money = 0.0f;
    float crystals = 0.0f;
    std::vector<Purchase> purchases;
    /// Level of every unlocked unit, by name.
    std::map<std::string, int> unitLevels;
    /// The catalogue's units still locked.
    std::vector<std::string> lockedUnits;
    /// Tutorial steps that ran during the level or in the menu before it, in order ("guided 1",
    /// ..., "bomb tutorial", "upgrade tutorial").
    std::vector<std::string> tutorials;
    /// Bombs that fell, and their game seconds from the level start.
    std::vector<double> bombs;
    /// The level's replay file (the profile's replays/ folder); empty when none was written.
    std::string replay;

    // What a balance sweep looks at (not in ToJson's autoplay line).
    /// Streak level at the start (wins in a row + 1).
    int streakLevel = 0;
    /// Player units placed and lost, by unit type name ("Barricade", "Melee", "Ranged").
    std::map<std::string, int> placedByType;
    std::map<std::string, int> lostByType;
    /// Energy paid for the units placed.
    int energySpent = 0;
    /// The enemy force the level was planned with, and the enemies and special enemies that came.
    float enemyPower = 0.0f;
    int enemies = 0;
    int specials = 0;
    /// Balances when the level started.
    float moneyBefore = 0.0f;
    float crystalsBefore = 0.0f;
    /// Sum of the unlocked units' levels of each type, after the shopping.
    std::map<std::string, int> typeLevels;
    /// After the shopping: the cheapest upgrade of a type's selected unit (money) and the
    /// cheapest unit still for sale (crystals; 0 when none is left).
    float nextUpgradePrice = 0.0f;
    float nextUnlockPrice = 0.0f;
};

struct AutoplaySummary {
    /// Every level's report, with `keepLevelReports`.
    std::vector<LevelReport> levels;
    int levelsPlayed = 0;
    int victories = 0;
    int defeats = 0;
    /// Game time inside the levels, from each start to its result.
    double gameSeconds = 0.0;
    /// Game time of every frame the run stepped: the levels, and the menus, result windows and
    /// shopping around them.
    double simulatedSeconds = 0.0;
    /// Wall time of the whole run, and of the levels alone (the spans of `gameSeconds`).
    double wallSeconds = 0.0;
    double levelWallSeconds = 0.0;
    float money = 0.0f;
    float crystals = 0.0f;
    /// Wall seconds the replay recorder spent.
    double recordingSeconds = 0.0;
    /// Why the profile could not be saved at the end; empty when it was.
    std::string saveFailure;
};

/// A level as one JSON object: level, world, location, outcome, game_seconds, placed, killed,
/// money, crystals, purchases, unit_levels. A new field of LevelReport is one more line there.
nlohmann::ordered_json ToJson(const LevelReport& report);
/// Purchases as a JSON array of {kind, unit, level, price}.
nlohmann::ordered_json ToJson(const std::vector<Purchase>& purchases);

/// Plays `options.levels` levels at the game's 60 fps step. Each level (once the reward is in
/// and the shopping after it done) and the summary go to `report`: text lines, or with
/// `options.json` only JSON objects. Other text (where the profile is, a profile kept aside, and
/// with JSON the text lines) goes to `text`. Throws std::runtime_error when the profile's
/// directory cannot be written, and Launch::ProfileInUse when another process plays on it.
AutoplaySummary RunAutoplay(const AutoplayOptions& options, std::ostream& report,
                            std::ostream& text);
/// Report and text to one stream.
inline AutoplaySummary RunAutoplay(const AutoplayOptions& options, std::ostream& out) {
    return RunAutoplay(options, out, out);
}

}  // namespace Korvane::Autoplay
