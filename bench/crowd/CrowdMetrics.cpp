/*
 * Scores a crowd from one snapshot per frame. CountOverlaps sorts the agents into a grid and
 * compares each with those in its own and adjoining cells. Observe keeps a Track per agent between
 * calls, matched by index, so the snapshots must list the agents in the same order each time.
 * Totals grow only in measured frames, and the averages divide by the number of those.
 */
#include "bench/crowd/CrowdMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CrowdBench {

std::int64_t CountOverlaps(std::span<const AgentState> agents, float factor) {
    if (agents.size() < 2) return 0;
    float maxRadius = 0.0f;
    // Starts inside out, so the first usable agent sets both corners.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    auto usable = [](const AgentState& a) {
        return std::isfinite(a.position.x) && std::isfinite(a.position.y);
    };
    for (const AgentState& a : agents) {
        if (!usable(a)) continue;  // a lost agent overlaps nothing
        maxRadius = std::max(maxRadius, a.radius);
        lo = glm::min(lo, a.position);
        hi = glm::max(hi, a.position);
    }
    // Also catches a crowd with no usable agent, whose bounds would still be inside out.
    if (maxRadius <= 0.0f || factor <= 0.0f) return 0;
    // A cell as wide as the largest overlap distance: every overlapping pair lies in one cell or
    // two neighbouring ones. Agents scattered far apart widen the cells so the grid stays small.
    float cell = 2.0f * maxRadius * factor;
    const float maxCells = 4.0f * static_cast<float>(agents.size()) + 64.0f;
    const glm::vec2 span = hi - lo;
    // Counted in floats, so a huge spread is cut down before the casts to int. For 100 agents the
    // cap is 464 cells: a 100 by 100 span with cell 1 needs 10201, and doubling to 8 brings it to
    // 169.
    while ((std::floor(span.x / cell) + 1.0f) * (std::floor(span.y / cell) + 1.0f) > maxCells)
        cell *= 2.0f;
    const int width = static_cast<int>(span.x / cell) + 1;
    const int height = static_cast<int>(span.y / cell) + 1;
    auto cellOf = [&](glm::vec2 p, int& cx, int& cy) {
        cx = std::min(width - 1, static_cast<int>((p.x - lo.x) / cell));
        cy = std::min(height - 1, static_cast<int>((p.y - lo.y) / cell));
    };

    // Counting sort of the agents by cell.
    std::vector<int> start(static_cast<std::size_t>(width * height) + 1, 0);
    std::vector<int> cells(agents.size());
    for (std::size_t i = 0; i < agents.size(); ++i) {
        int cx = 0, cy = 0;
        if (usable(agents[i])) cellOf(agents[i].position, cx, cy);
        cells[i] = usable(agents[i]) ? cy * width + cx : -1;
        if (cells[i] < 0) continue;
        ++start[static_cast<std::size_t>(cells[i]) + 1];
    }
    // Counts were stored one slot up, so after this running sum cell c owns order[start[c]] up to,
    // but not including, order[start[c + 1]]. Counts of 2, 0 and 3 give 0, 2, 2, 5.
    for (std::size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    std::vector<int> order(agents.size());
    // A separate copy moves forward as agents are placed, leaving start intact for the lookup
    // below.
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < agents.size(); ++i)
        if (cells[i] >= 0)
            order[static_cast<std::size_t>(fill[static_cast<std::size_t>(cells[i])]++)] =
                static_cast<int>(i);

    std::int64_t pairs = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        if (cells[i] < 0) continue;
        const AgentState& a = agents[i];
        const int cx = cells[i] % width, cy = cells[i] / width;
        for (int y = std::max(0, cy - 1); y <= std::min(height - 1, cy + 1); ++y)
            for (int x = std::max(0, cx - 1); x <= std::min(width - 1, cx + 1); ++x) {
                const std::size_t c = static_cast<std::size_t>(y * width + x);
                for (int k = start[c]; k < start[c + 1]; ++k) {
                    const std::size_t j =
                        static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
                    if (j <= i) continue;  // each pair once
                    const AgentState& b = agents[j];
                    const float limit = factor * (a.radius + b.radius);
                    const glm::vec2 d = a.position - b.position;
                    // Squares are compared to save the root. Radii of 0.5 and factor 0.9 give a
                    // limit of 0.9, so centres 0.8 apart count (0.64 < 0.81); a pair exactly at
                    // the limit does not.
                    if (glm::dot(d, d) < limit * limit) ++pairs;
                }
            }
    }
    return pairs;
}

CrowdMetrics::CrowdMetrics(float dt, float stuckSeconds, float progressFraction)
    : _dt(dt),
      _stuckFrames(static_cast<std::int64_t>(std::lround(stuckSeconds / dt))),
      _progressFraction(progressFraction),
      _stuckSeconds(stuckSeconds) {}

void CrowdMetrics::Observe(std::span<const AgentState> agents, bool measured) {
    ++_frame;
    // Only a change in size is noticed. It clears the stuck flags too, but the totals carry on.
    if (_tracks.size() != agents.size()) {
        // A different crowd: every clock starts again.
        _tracks.assign(agents.size(), Track{});
        for (std::size_t i = 0; i < agents.size(); ++i) {
            _tracks[i].anchor = agents[i].position;
            _tracks[i].anchorFrame = _frame;
            _tracks[i].destination = agents[i].destination;
            _tracks[i].hadDestination = agents[i].hasDestination;
        }
    }
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const AgentState& a = agents[i];
        Track& t = _tracks[i];
        // Tracks made in this same call already hold the current destination, so a first frame
        // never counts as a goal.
        const bool reached = a.hasDestination && t.hadDestination &&
                             glm::distance(a.destination, t.destination) > 0.5f;
        if (reached && measured) ++_goals;
        t.destination = a.destination;
        t.hadDestination = a.hasDestination;
        const float progress = _progressFraction * a.speed * _stuckSeconds;
        // Distance is taken straight from the anchor, not along the way walked, so an agent
        // circling close to it still runs out of time.
        if (!a.hasDestination || reached || glm::distance(a.position, t.anchor) >= progress) {
            t.anchor = a.position;
            t.anchorFrame = _frame;
        } else if (measured && !t.stuck && _frame - t.anchorFrame >= _stuckFrames) {
            // The clock also runs through unmeasured frames, so an agent held up during the
            // warm-up can be counted in the first measured one.
            t.stuck = true;
            ++_stuck;
        }
    }
    if (measured) {
        ++_measuredFrames;
        _overlapSum += CountOverlaps(agents);
    }
}

double CrowdMetrics::MeanOverlaps() const {
    return _measuredFrames ? static_cast<double>(_overlapSum) / _measuredFrames : 0.0;
}

double CrowdMetrics::GoalsPerSecond() const {
    // Frames times dt is game time: 30 goals in 600 frames at 1/60 s are 3 per second.
    return _measuredFrames ? static_cast<double>(_goals) / (_measuredFrames * _dt) : 0.0;
}

}  // namespace CrowdBench
