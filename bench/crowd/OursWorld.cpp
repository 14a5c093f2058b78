/*
 * Runs the crowd inside an engine Runtime on a manual clock, so game time moves by DT per frame
 * however long the frame really takes. The constructor seeds, configures and loads the scene in
 * that order. Snapshot then reads the agents through pointers collected while the scene was being
 * built.
 */
#include "bench/crowd/OursWorld.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/crowd/CrowdScenario.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/Benchmark/StickmanMovement.h"
#include "game/Scenes/BenchmarkScene.h"

namespace CrowdBench {

using namespace Engine;
using Korvane::BenchmarkScene;

OursWorld::OursWorld(NavAvoidanceQuality quality, int count, int threads, const Scenario& scenario)
    : _clock(std::make_shared<ManualClock>()),
      _runtime({_clock, std::filesystem::temp_directory_path() / "korvane-bench-crowd"}) {
    // Comes before the scene is built, so draws from Random during setup already follow the
    // scenario's variant.
    Random::Seed(scenario.WaypointSeed());
    NavCrowd& crowd = _runtime.Service<NavWorld>().Crowd();
    crowd.SetThreads(threads);
    // A different thread count is fatal, since the results would be reported under the wrong
    // number.
    if (crowd.Threads() != threads)
        throw std::runtime_error("the crowd runs on " + std::to_string(crowd.Threads()) +
                                 " threads, not " + std::to_string(threads));
    const std::vector<glm::vec3> starts = StartPositions(count, scenario);
    _agents.reserve(starts.size());
    // The callback holds references to this constructor's locals, so it must not run after the
    // constructor has returned.
    _runtime.Scenes().RegisterScene("Crowd", [&](Scene& scene) {
        BenchmarkScene::CreateGround(scene);
        auto waypoints = BenchmarkScene::CreateWaypoints(scene);
        auto& stickman = BenchmarkScene::CreateStickmanTemplate(scene, quality);
        for (const glm::vec3& p : starts) {
            auto& copy = Instantiate(stickman, p, glm::quat(1, 0, 0, 0));
            copy.Init(waypoints);
            // The order matters: CompareThreadCounts pairs agents of two worlds by index.
            _agents.push_back(copy.GetComponent<NavAgent>());
        }
    });
    _runtime.Scenes().LoadScene(0);
}

void OursWorld::Frame() {
    // The clock goes first so that code reading it during the frame sees the new time.
    _clock->AdvanceSeconds(DT);
    _runtime.Frame(DT);
}

void OursWorld::Snapshot(std::vector<AgentState>& out) const {
    out.resize(_agents.size());
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        const NavAgent& agent = *_agents[i];
        // Height is dropped: a position of (3, 0, 5) is reported as (3, 5).
        const glm::vec3 p = agent.transform().Position();
        const glm::vec3 d = agent.Destination();
        out[i] = {{p.x, p.z}, {d.x, d.z}, agent.Radius(), agent.Speed(), agent.HasDestination()};
    }
}

}  // namespace CrowdBench
