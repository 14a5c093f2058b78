#pragma once
// Runs of the scenario: a measured row (ours and bare dtCrowd interleaved), the capacity within a
// frame budget, and the same run at two thread counts compared.

#include <cstdint>
#include <memory>
#include <optional>

#include "bench/crowd/CrowdScenario.h"
#include "bench/crowd/CrowdWorld.h"
#include "engine/nav/NavAgentParams.h"

namespace CrowdBench {

struct RunSettings {
    /// Frames stepped before measuring (paths planned, crowd spread out).
    int warmupFrames = 240;
    /// Frames timed after the warm-up.
    int measuredFrames = 240;
    /// Frames after the warm-up the quality figures cover (the timed ones first, then untimed
    /// ones): goals and stuck agents need more game time than the timing does.
    int qualityFrames = 1200;
    /// Wall-clock cap of one run, warm-up included; a capped run times at least 20 frames, and
    /// its quality figures cover what it ran.
    double maxSeconds = 60.0;
    Scenario scenario;
};

/// What one crowd did in a run.
struct WorldFigures {
    /// Mean wall-clock cost of a measured frame, milliseconds.
    double ms = 0.0;
    /// Frames timed.
    int frames = 0;
    /// Game time the quality figures cover.
    double qualitySeconds = 0.0;
    double overlaps = 0.0;
    int stuck = 0;
    double goalsPerSecond = 0.0;
};

struct RowResult {
    WorldFigures ours;
    WorldFigures bare;
};

std::unique_ptr<CrowdWorld> MakeOurs(Engine::NavAvoidanceQuality quality, int count, int threads,
                                     const Scenario& scenario);
/// The reference: a bare dtCrowd loop for Low, Medium and High (dtCrowd always steers), bare
/// Detour path corridors for None.
std::unique_ptr<CrowdWorld> MakeBare(Engine::NavAvoidanceQuality quality, int count,
                                     const Scenario& scenario);

/// Ours and bare step in turn, frame by frame, so a busy moment of the machine
/// weighs on both alike; only the frame calls are timed, the metrics read snapshots in between.
RowResult MeasureRow(const RunSettings& run, Engine::NavAvoidanceQuality quality, int count,
                     int threads);

/// Frame cost of one world alone, in milliseconds: the median of the mean frames of half-second
/// blocks, so one burst of load from elsewhere on the machine does not decide a probe. With
/// `giveUpAboveMs`, stops once the blocks so far (at least two) are above it.
double TimeWorld(CrowdWorld& world, const RunSettings& run, std::optional<double> giveUpAboveMs);

struct DeterminismResult {
    int agents = 0;
    /// Agents whose final position or destination differs in any bit.
    int differing = 0;
    /// Largest distance between the two runs' final positions.
    float largestGap = 0.0f;
    /// FNV-1a of every final position and destination (one thread): two builds that walk the
    /// crowd bit for bit alike print the same.
    std::uint64_t fingerprint = 0;
};

/// The same scenario for `frames` frames at one thread and at `threads`, final states compared.
DeterminismResult CompareThreadCounts(Engine::NavAvoidanceQuality quality, int count, int frames,
                                      int threads, const Scenario& scenario);

}  // namespace CrowdBench
