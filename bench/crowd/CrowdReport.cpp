#include "bench/crowd/CrowdReport.h"

#include <cstdio>
#include <string>

#include "bench/crowd/CrowdScenario.h"

namespace CrowdBench {

namespace {

std::string Number(double value, const char* format = "%.3f") {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

/// A JSON value, or null when there is none.
template <typename T, typename F>
std::string OrNull(const std::optional<T>& value, F field) {
    return value ? field(*value) : std::string("null");
}

/// "ours / bare" in a column, "-" for a missing bare.
std::string Pair(const std::string& ours, const std::optional<std::string>& bare) {
    char text[48];
    std::snprintf(text, sizeof text, "%9s / %-9s", ours.c_str(), bare ? bare->c_str() : "-");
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
                      const RowResult& r) const {
    const std::optional<WorldFigures>& bare = r.bare;
    if (_json) {
        std::printf(
            "{\"mode\": \"frame\", \"quality\": \"%s\", \"agents\": %d, \"threads\": %d, "
            "\"frames\": %d, \"quality_seconds\": %.2f, \"ms\": %.3f, \"bare_ms\": %s, "
            "\"overlaps\": %.2f, "
            "\"bare_overlaps\": %s, \"stuck\": %d, \"bare_stuck\": %s, \"goals_per_s\": %.2f, "
            "\"bare_goals_per_s\": %s}\n",
            QualityName(quality), agents, threads, r.ours.frames, r.ours.qualitySeconds, r.ours.ms,
            OrNull(bare, [](const WorldFigures& b) { return Number(b.ms); }).c_str(),
            r.ours.overlaps,
            OrNull(bare, [](const WorldFigures& b) { return Number(b.overlaps, "%.2f"); }).c_str(),
            r.ours.stuck,
            OrNull(bare, [](const WorldFigures& b) { return std::to_string(b.stuck); }).c_str(),
            r.ours.goalsPerSecond, OrNull(bare, [](const WorldFigures& b) {
                                       return Number(b.goalsPerSecond, "%.2f");
                                   }).c_str());
    } else {
        auto bareText = [&](auto field) -> std::optional<std::string> {
            if (!bare) return std::nullopt;
            return field(*bare);
        };
        std::printf("%-7s %7d %3d %9.3f %9s %6s  %s %s %s\n", QualityName(quality), agents, threads,
                    r.ours.ms, bare ? Number(bare->ms).c_str() : "-",
                    bare ? Number(r.ours.ms / bare->ms, "%.2f").c_str() : "-",
                    Pair(Number(r.ours.overlaps, "%.1f"),
                         bareText([](const WorldFigures& b) { return Number(b.overlaps, "%.1f"); }))
                        .c_str(),
                    Pair(std::to_string(r.ours.stuck),
                         bareText([](const WorldFigures& b) { return std::to_string(b.stuck); }))
                        .c_str(),
                    Pair(Number(r.ours.goalsPerSecond, "%.1f"), bareText([](const WorldFigures& b) {
                             return Number(b.goalsPerSecond, "%.1f");
                         }))
                        .c_str());
    }
    std::fflush(stdout);
}

void CrowdReport::CapacityHeader(double budgetMs, const std::vector<int>& threads) const {
    if (_json) return;
    std::printf("agents within %.2f ms per frame (mean of the measured frames)\n", budgetMs);
    std::printf("%-7s %14s", "quality", "bare (1 thr)");
    for (int t : threads)
        std::printf(" %14s", ("ours " + std::to_string(t) + " thr").c_str());
    std::printf("\n");
}

void CrowdReport::CapacityLine(const CapacityRow& row) const {
    auto cell = [](const Capacity& c, double ms) {
        return std::to_string(c.agents) + (c.atLimit ? "+" : "") + " (" + Number(ms, "%.1f") + ")";
    };
    if (_json) {
        for (std::size_t i = 0; i < row.threads.size(); ++i)
            std::printf(
                "{\"mode\": \"capacity\", \"quality\": \"%s\", \"threads\": %d, \"agents\": %d, "
                "\"ms\": %.3f, \"at_limit\": %s, \"bare_agents\": %s, \"bare_ms\": %s}\n",
                QualityName(row.quality), row.threads[i], row.ours[i].agents, row.oursMs[i],
                row.ours[i].atLimit ? "true" : "false",
                OrNull(row.bare, [](const Capacity& c) { return std::to_string(c.agents); })
                    .c_str(),
                row.bare ? Number(row.bareMs).c_str() : "null");
    } else {
        std::printf("%-7s %14s", QualityName(row.quality),
                    row.bare ? cell(*row.bare, row.bareMs).c_str() : "-");
        for (std::size_t i = 0; i < row.threads.size(); ++i)
            std::printf(" %14s", cell(row.ours[i], row.oursMs[i]).c_str());
        std::printf("\n");
    }
    std::fflush(stdout);
}

void CrowdReport::Determinism(Engine::NavAvoidanceQuality quality, int frames, int threads,
                              const DeterminismResult& r) const {
    if (_json) {
        std::printf(
            "{\"mode\": \"determinism\", \"quality\": \"%s\", \"agents\": %d, \"frames\": %d, "
            "\"threads\": %d, \"identical\": %s, \"differing\": %d, \"largest_gap\": %.6f}\n",
            QualityName(quality), r.agents, frames, threads, r.differing ? "false" : "true",
            r.differing, static_cast<double>(r.largestGap));
    } else if (r.differing == 0) {
        std::printf("%-7s %7d agents, %d frames: 1 and %d threads identical\n",
                    QualityName(quality), r.agents, frames, threads);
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
