#pragma once
// One crowd of the benchmark's scenario, stepped frame by frame and read back for the metrics.

#include <vector>

#include "bench/crowd/CrowdMetrics.h"

namespace CrowdBench {

class CrowdWorld {
public:
    virtual ~CrowdWorld() = default;
    /// One frame of the fixed step: the characters' own logic, then the crowd.
    virtual void Frame() = 0;
    /// Every agent's state, in the same order in every frame and in every world of a scenario.
    virtual void Snapshot(std::vector<AgentState>& out) const = 0;
};

}  // namespace CrowdBench
