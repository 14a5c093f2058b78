/*
 * Prints benchmark results to standard output in one of two shapes, chosen by the _json flag:
 * aligned text tables, or one self-contained JSON object per line. The figures arrive already
 * measured; apart from the ours-to-bare time ratio, the code here only formats them. In table mode
 * a header method has to be called before its rows, since rows carry no column names, and the
 * widths in both format strings have to change together. The methods are const and keep nothing
 * between calls.
 */
#include "bench/crowd/CrowdReport.h"

#include <cstdio>
#include <string>

#include "bench/crowd/CrowdScenario.h"

namespace CrowdBench {

namespace {

// The format must consume exactly one double. Text beyond 31 characters is cut off, not overrun.
std::string Number(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

/// "ours / bare" in one column.
std::string Pair(const std::string& ours, const std::string& bare) {
    // Nine characters, the three of " / " and nine more make 21, the width of the last three
    // columns in RowHeader. A longer number is not cut to nine but pushes the rest of its row to
    // the right.
    char text[48];
    std::snprintf(text, sizeof text, "%9s / %-9s", ours.c_str(), bare.c_str());
    return text;
}

}  // namespace

void CrowdReport::RowHeader() const {
    if (_json) return;
    std::printf("%-7s %7s %3s %9s %9s %6s %6s  %-21s %-21s %-21s\n", "quality", "agents", "thr",
                "ours ms", "bare ms", "ratio", "qual s", "overlaps ours / bare",
                "stuck ours / bare", "goals/s ours / bare");
}

void CrowdReport::Row(Engine::NavAvoidanceQuality quality, int agents, int threads,
                      const Scenario& scenario, const RowResult& r) const {
    const WorldFigures& ours = r.ours;
    const WorldFigures& bare = r.bare;
    if (_json) {
        std::printf(
            "{\"mode\": \"frame\", \"quality\": \"%s\", \"agents\": %d, \"threads\": %d, "
            "\"scenario\": %u, \"frames\": %d, \"quality_seconds\": %.2f, \"ms\": %.3f, "
            "\"bare_ms\": %.3f, "
            "\"overlaps\": %.2f, \"bare_overlaps\": %.2f, \"stuck\": %d, \"bare_stuck\": %d, "
            "\"goals_per_s\": %.2f, \"bare_goals_per_s\": %.2f}\n",
            QualityName(quality), agents, threads, scenario.variant, ours.frames,
            ours.qualitySeconds, ours.ms, bare.ms, ours.overlaps, bare.overlaps, ours.stuck,
            bare.stuck, ours.goalsPerSecond, bare.goalsPerSecond);
    } else {
        // The ratio is our time over the bare time, so 1.5 ms against 3.0 ms prints 0.50 and
        // values below 1 mean ours is faster. The JSON row leaves it out, as both times are there
        // to derive it from.
        std::printf(
            "%-7s %7d %3d %9.3f %9.3f %6.2f %6.1f  %s %s %s\n", QualityName(quality), agents,
            threads, ours.ms, bare.ms, ours.ms / bare.ms, ours.qualitySeconds,
            Pair(Number(ours.overlaps, "%.1f"), Number(bare.overlaps, "%.1f")).c_str(),
            Pair(std::to_string(ours.stuck), std::to_string(bare.stuck)).c_str(),
            Pair(Number(ours.goalsPerSecond, "%.1f"), Number(bare.goalsPerSecond, "%.1f")).c_str());
    }
    // Output to a pipe or file is block-buffered, so without the flush a finished row could stay
    // unseen while the next one is measured.
    std::fflush(stdout);
}

void CrowdReport::CapacityHeader(double budgetMs, const std::vector<int>& threads) const {
    if (_json) return;
    std::printf(
        "agents within %.2f ms per frame (frame ms in brackets: median of half-second blocks; + : "
        "at --capacity-max)\n",
        budgetMs);
    std::printf("%-7s %16s", "quality", "bare (1 thr)");
    // The columns follow the order of this list, so each CapacityRow printed below must hold its
    // thread counts in the same order.
    for (int t : threads)
        std::printf(" %16s", ("ours " + std::to_string(t) + " thr").c_str());
    std::printf("\n");
}

void CrowdReport::CapacityLine(const CapacityRow& row) const {
    // For example, 1200 agents at 3.98 ms give "1200 (3.98)", or "1200+ (3.98)" when the search
    // stopped at its upper limit.
    auto cell = [](const Capacity& c, double ms) {
        return std::to_string(c.agents) + (c.atLimit ? "+" : "") + " (" + Number(ms, "%.2f") + ")";
    };
    if (_json) {
        // threads, ours and oursMs are parallel: entry i of each describes the same run, so the
        // latter two need at least as many entries as threads. The bare figures are repeated on
        // each line so that it can be read alone.
        for (std::size_t i = 0; i < row.threads.size(); ++i)
            std::printf(
                "{\"mode\": \"capacity\", \"quality\": \"%s\", \"threads\": %d, \"agents\": %d, "
                "\"ms\": %.3f, \"at_limit\": %s, \"bare_agents\": %d, \"bare_ms\": %.3f, "
                "\"bare_at_limit\": %s}\n",
                QualityName(row.quality), row.threads[i], row.ours[i].agents, row.oursMs[i],
                row.ours[i].atLimit ? "true" : "false", row.bare.agents, row.bareMs,
                row.bare.atLimit ? "true" : "false");
    } else {
        std::printf("%-7s %16s", QualityName(row.quality), cell(row.bare, row.bareMs).c_str());
        for (std::size_t i = 0; i < row.threads.size(); ++i)
            std::printf(" %16s", cell(row.ours[i], row.oursMs[i]).c_str());
        std::printf("\n");
    }
    std::fflush(stdout);
}

void CrowdReport::Determinism(Engine::NavAvoidanceQuality quality, int frames, int threads,
                              const DeterminismResult& r) const {
    if (_json) {
        std::printf(
            "{\"mode\": \"determinism\", \"quality\": \"%s\", \"agents\": %d, \"frames\": %d, "
            "\"threads\": %d, \"identical\": %s, \"differing\": %d, \"largest_gap\": %.6f, "
            "\"fingerprint\": \"%016llx\"}\n",
            QualityName(quality), r.agents, frames, threads, r.differing ? "false" : "true",
            r.differing, static_cast<double>(r.largestGap),
            static_cast<unsigned long long>(r.fingerprint));
    } else if (r.differing == 0) {
        // The fingerprint is shown in the table only when the runs agree; the JSON line carries it
        // in both cases.
        std::printf(
            "%-7s %7d agents, %d frames: 1 and %d threads identical (fingerprint %016llx)\n",
            QualityName(quality), r.agents, frames, threads,
            static_cast<unsigned long long>(r.fingerprint));
    } else {
        std::printf(
            "%-7s %7d agents, %d frames: 1 and %d threads DIFFER: %d agents, up to %.4f "
            "units apart\n",
            QualityName(quality), r.agents, frames, threads, r.differing,
            static_cast<double>(r.largestGap));
    }
    std::fflush(stdout);
}

}  // namespace CrowdBench
