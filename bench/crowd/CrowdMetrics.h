#pragma once
// How well a crowd walks, measured from outside: overlapping pairs, agents stuck, goals reached.
// Both the engine's crowd and the bare dtCrowd loop are judged by the same code from snapshots
// taken after each frame, outside the timed section.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace CrowdBench {

/// One agent after a frame, on the ground plane (x, z).
struct AgentState {
    glm::vec2 position{0.0f};
    /// Where it walks; only meaningful with `hasDestination`.
    glm::vec2 destination{0.0f};
    float radius = 0.0f;
    /// Top speed, world units per second.
    float speed = 0.0f;
    bool hasDestination = false;
};

/// Agent pairs whose centres are closer than `factor` times the sum of their radii (0.9: the sum
/// less 10 %). A uniform grid keeps it near linear in the number of agents.
std::int64_t CountOverlaps(std::span<const AgentState> agents, float factor = 0.9f);

/// Running quality figures of one crowd over a run.
///
/// Goal reached: the agent's destination moved by more than half a unit since the last frame
/// (the benchmark's characters pick a new waypoint exactly when they arrive).
/// Stuck: an agent with a destination that, for `stuckSeconds` of game time, neither reached a
/// goal nor got `progressFraction` x speed x `stuckSeconds` away from where that span began
/// (with the defaults: 0.7 units in 2 s at speed 3.5). Each agent counts once per run.
class CrowdMetrics {
public:
    explicit CrowdMetrics(float dt, float stuckSeconds = 2.0f, float progressFraction = 0.1f);

    /// The states after one frame; `measured` frames count towards the figures, earlier ones
    /// (the warm-up) only start the stuck clocks.
    void Observe(std::span<const AgentState> agents, bool measured);

    /// Mean overlapping pairs per measured frame.
    double MeanOverlaps() const;
    /// Agents found stuck in a measured frame.
    int Stuck() const { return _stuck; }
    std::int64_t GoalsReached() const { return _goals; }
    /// Goals reached per second of measured game time.
    double GoalsPerSecond() const;
    int MeasuredFrames() const { return _measuredFrames; }

private:
    struct Track {
        glm::vec2 anchor{0.0f};
        std::int64_t anchorFrame = 0;
        glm::vec2 destination{0.0f};
        bool hadDestination = false;
        bool stuck = false;
    };

    float _dt;
    std::int64_t _stuckFrames;
    float _progressFraction;
    float _stuckSeconds;
    std::vector<Track> _tracks;
    std::int64_t _frame = 0;
    int _measuredFrames = 0;
    std::int64_t _overlapSum = 0;
    std::int64_t _goals = 0;
    int _stuck = 0;
};

}  // namespace CrowdBench
