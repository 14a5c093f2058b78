#pragma once
// Our navigation layer and the benchmark scene's own components, in a runtime of their own.

#include <memory>
#include <vector>

#include "bench/crowd/CrowdScenario.h"
#include "bench/crowd/CrowdWorld.h"
#include "engine/core/Clock.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/platform/Runtime.h"

namespace Engine {
class NavAgent;
}

namespace CrowdBench {

class OursWorld final : public CrowdWorld {
public:
    /// `threads`: worker threads of the crowd update (NavCrowd::SetThreads).
    OursWorld(Engine::NavAvoidanceQuality quality, int count, int threads,
              const Scenario& scenario);

    void Frame() override;
    void Snapshot(std::vector<AgentState>& out) const override;

private:
    std::shared_ptr<Engine::ManualClock> _clock;
    Engine::Runtime _runtime;
    std::vector<Engine::NavAgent*> _agents;  // in the order of the start points
};

}  // namespace CrowdBench
