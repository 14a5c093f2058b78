#pragma once
// Plays a recorded level back headless from its file and says whether it ended as recorded.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "game/Replay/ReplayFile.h"

namespace Korvane::Replay {

struct PlaybackResult {
    /// "victory", "defeat", or "unfinished" (the recording's frames ran out first).
    std::string outcome;
    std::uint64_t frame = 0;
    std::uint64_t hash = 0;
};

/// Why a replay cannot be played exactly here: its build or authored data differ. Empty when
/// both match.
std::string Differences(const ReplayHeader& header);

/// Plays `file` back headless on a copy of its profile (a temporary folder, removed after),
/// frame by frame with the recorded inputs and timings, until the level ends or the recording's
/// frames (and a second more) run out, the crowd on `crowdThreads` threads (0: its default; the
/// result does not depend on it). Throws std::runtime_error when the game cannot start.
PlaybackResult PlayBack(const ReplayFile& file, int crowdThreads = 0);

/// `korvane --replay`: reads, checks, plays and reports to `out` (errors to `err`). Returns 0
/// when the end matches the recording's, 3 when it differs, 1 when the file cannot be played
/// (unreadable, damaged, or of another build or data without `force`).
int RunReplay(const std::filesystem::path& path, bool force, std::ostream& out, std::ostream& err);

}  // namespace Korvane::Replay
