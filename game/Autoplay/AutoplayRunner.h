#pragma once
// Plays the game headless with the autoplay player and reports each level.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "game/Autoplay/AutoplayShopper.h"

namespace Korvane::Autoplay {

struct AutoplayOptions {
    int levels = 10;
    std::uint64_t seed = 1;
    /// Empty: the player's data directory, so progress carries over between runs.
    std::filesystem::path dataDirectory;
    /// Start from an empty profile (the saved preferences and unit file are deleted first).
    bool fresh = false;
    /// End with one JSON object line.
    bool json = false;
    /// Game seconds after which a level that has not ended is given up as lost.
    double levelTimeout = 900.0;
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
    /// Tutorial steps that ran during the level or in the menu before it, in order ("guided 1",
    /// ..., "bomb tutorial", "upgrade tutorial").
    std::vector<std::string> tutorials;
    /// Bombs that fell, and their game seconds from the level start.
    std::vector<double> bombs;
};

struct AutoplaySummary {
    std::vector<LevelReport> levels;
    int victories = 0;
    int defeats = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    float money = 0.0f;
    float crystals = 0.0f;
};

/// Reads --levels N, --seed S, --data-dir DIR, --fresh and --json; throws std::invalid_argument
/// naming a bad option.
AutoplayOptions ParseAutoplayArgs(const std::vector<std::string>& args);

/// Deletes the saved preferences and unit file of `dataDirectory` (empty: the player's).
void ResetProfile(const std::filesystem::path& dataDirectory);

/// Plays `options.levels` levels at the game's 60 fps step, printing one line per level (once the
/// reward is in and the shopping after it done, with the purchases) and a summary to `out`.
AutoplaySummary RunAutoplay(const AutoplayOptions& options, std::ostream& out);

}  // namespace Korvane::Autoplay
