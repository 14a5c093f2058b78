#pragma once
// The benchmark's output: a text table with ours and bare dtCrowd side by side, or one JSON
// object per line.

#include <vector>

#include "bench/crowd/CapacitySearch.h"
#include "bench/crowd/CrowdRun.h"
#include "engine/nav/NavAgentParams.h"

namespace CrowdBench {

class CrowdReport {
public:
    explicit CrowdReport(bool json) : _json(json) {}

    void RowHeader() const;
    void Row(Engine::NavAvoidanceQuality quality, int agents, int threads, const Scenario& scenario,
             const RowResult& result) const;

    struct CapacityRow {
        Engine::NavAvoidanceQuality quality;
        Capacity bare;
        double bareMs = 0.0;
        std::vector<int> threads;
        std::vector<Capacity> ours;  // one per thread count
        std::vector<double> oursMs;
    };
    void CapacityHeader(double budgetMs, const std::vector<int>& threads) const;
    void CapacityLine(const CapacityRow& row) const;

    void Determinism(Engine::NavAvoidanceQuality quality, int frames, int threads,
                     const DeterminismResult& result) const;

private:
    bool _json;
};

}  // namespace CrowdBench
