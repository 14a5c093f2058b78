#pragma once
// The korvane executable's command line: every option in one table (name, value, what it does,
// its default), parsed strictly, with the usage text made from the same table.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvane::Launch {

/// A command line that cannot be run; the message names the option and the problem.
class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct LaunchOptions {
    bool help = false;
    bool headless = false;
    /// The autoplay plays in the window.
    bool autoplay = false;
    /// "battle" or "benchmark".
    std::string scene = "battle";

    // The battle and its autoplay.
    int levels = 10;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    /// Absolute; empty: the mode's default profile (see Profile.h).
    std::filesystem::path dataDirectory;
    bool fresh = false;
    bool json = false;
    /// Report where the time from start to the battle's first frame went, then stop there.
    bool startupTimings = false;

    // The window.
    std::filesystem::path screenshot;
    /// A screen opened for the picture (PanelGallery); the autoplay then keeps its hands off.
    std::string panel;
    std::uint64_t frames = 0;
    float fixedDt = 0.0f;
    int width = 540;
    int height = 960;

    // The balance lab (Autoplay/BalanceLab.h).
    bool balance = false;
    /// Seeds first..last; --seeds N is 1..N.
    std::uint64_t firstSeed = 1;
    std::uint64_t lastSeed = 200;
    bool levelsGiven = false;
    int maxAttempts = 0;
    int jobs = 0;
    /// Absolute; empty: balance/ in the working directory.
    std::filesystem::path out;
    std::vector<std::filesystem::path> merge;

    // Replays (Replay/ReplayPlayer.h).
    std::filesystem::path replay;
    bool force = false;

    // The crowd benchmark scene.
    double seconds = 60.0;
    double speedUpEvery = 5.0;
    std::string quality = "high";

    /// Whether the autoplay plays (headless, --autoplay or a screenshot): it then uses a profile
    /// of its own unless --data-dir names one.
    bool IsAutoplay() const {
        return headless || autoplay || !screenshot.empty() || startupTimings;
    }
    /// Whether it draws offscreen: a picture or start-up timings that are not headless.
    bool IsOffscreen() const { return !headless && (!screenshot.empty() || startupTimings); }
    /// Whether the autoplay player takes the input (not while a named screen is shown).
    bool AutoplayPlays() const { return IsAutoplay() && panel.empty(); }
};

/// Reads `args` (without the program name). Relative paths are taken from `workingDirectory`,
/// the directory the command was run in. Throws UsageError for an unknown option, a stray
/// argument, a missing or malformed value or one out of its range.
LaunchOptions ParseLaunchOptions(const std::vector<std::string>& args,
                                 const std::filesystem::path& workingDirectory);

/// The usage text: every option with its value, what it does and its default.
std::string LaunchUsage();

}  // namespace Korvane::Launch
