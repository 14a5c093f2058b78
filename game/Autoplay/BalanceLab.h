#pragma once
// The balance lab: the autoplay run from fresh profiles over many seeds at once, one headless game
// per worker process, and the rows and summary a designer reads (see BalanceTable.h).

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <vector>

namespace Korvane::Autoplay {

struct BalanceOptions {
    /// Seeds first..last, inclusive.
    std::uint64_t firstSeed = 1;
    std::uint64_t lastSeed = 200;
    /// Each seed plays until it has won this level.
    int levels = 90;
    /// Attempts a seed may make in all (a lost level is tried again); 0: three per level.
    int maxAttempts = 0;
    /// Worker processes; 0: one per core.
    int jobs = 0;
    /// The folder written: levels.jsonl, summary.json, report.html, and per seed its attempts.
    std::filesystem::path out;
    /// Instead of playing: folders of earlier runs (shards of one sweep) merged into `out`.
    std::vector<std::filesystem::path> merge;

    int AttemptCap() const { return maxAttempts > 0 ? maxAttempts : 3 * levels; }
    int Jobs() const;
};

/// Plays every seed and writes the folder; a progress bar goes to `progress`. Returns the exit
/// status: 0, or 1 when a worker failed (its seed's log is named) or the folder cannot be written.
int RunBalance(const BalanceOptions& options, std::ostream& progress);

/// Merges the level rows of `options.merge` into `options.out` and summarises them again.
/// A seed found in two folders is refused (status 1), naming both.
int MergeBalance(const BalanceOptions& options, std::ostream& progress);

}  // namespace Korvane::Autoplay
