#pragma once
// The balance lab's tables: a seed's attempts folded into one row per level, and the summary of
// many seeds' rows per level number with the levels a designer should look at flagged.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Autoplay/AutoplayRunner.h"

namespace Korvane::Autoplay::Balance {

using Json = nlohmann::ordered_json;

/// Targets the flags hold levels against.
struct Targets {
    /// Levels up to this one are the tutorial's and are not held to the win-rate band.
    int tutorialLevels = 10;
    double winRateLow = 0.70;
    double winRateHigh = 0.97;
    /// Attempts the median seed may need for one level.
    double maxMedianAttempts = 3.0;
    /// Money (crystals) held beyond this many times the next upgrade (unlock) counts as piling up.
    double pileUp = 3.0;
    /// Every unit should have been bought by the median seed by this level.
    int everyUnitBy = 60;
};

/// One attempt as a worker writes it: every field of the report, the balance ones included.
Json AttemptJson(const LevelReport& report);

/// The rows of one seed from its attempts, in the order played: one row per level number
/// reached, with the attempts it took (retries = attempts - 1), the outcome of the last one,
/// counts summed over the attempts, balances before the first and after the last.
std::vector<Json> LevelRows(std::uint64_t seed, const std::vector<Json>& attempts);

/// The summary of rows of any seeds: per level number the seeds that reached it, attempts and
/// wins with a 95 % band on the win rate, and medians and quartiles of the rest; per unit the
/// share of seeds that had it unlocked by `targets.everyUnitBy`; and the flagged levels.
Json Summarize(const std::vector<Json>& rows, const Targets& targets = {});

/// The Wilson score interval of `wins` in `trials` at 95 %: {low, high}; {0, 1} for no trials.
std::pair<double, double> WilsonInterval(int wins, int trials);

/// The q-quantile (0..1) of `values` by linear interpolation; 0 for none.
double Quantile(std::vector<double> values, double q);

}  // namespace Korvane::Autoplay::Balance
