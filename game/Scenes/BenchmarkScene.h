#pragma once
// Assembly of the crowd benchmark scene: navigable ground, waypoints, spawner, label, buttons.

#include <string>
#include <vector>

#include "engine/nav/NavAgentParams.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/Benchmark/StickmanBenchmark.h"

namespace Korvane {

struct BenchmarkSceneOptions {
    /// How the characters steer among each other.
    Engine::NavAvoidanceQuality quality = Engine::NavAvoidanceQuality::High;
};

class BenchmarkScene {
public:
    static constexpr const char* NAME = "Benchmark";
    /// Half the edge of the square, flat ground, world units.
    static constexpr float GROUND_HALF_SIZE = 72.0f;
    static constexpr float AGENT_RADIUS = 0.4f;
    static constexpr float AGENT_SPEED = 3.5f;

    /// Adds the scene to the build list; returns its build index.
    static int Register(Engine::SceneManager& scenes, BenchmarkSceneOptions options = {});
    static void Build(Engine::Scene& scene, const BenchmarkSceneOptions& options);

    // The parts, also used by the crowd benchmark that places its agents itself.
    static Engine::GameObject& CreateGround(Engine::Scene& scene);
    /// An 8 x 8 grid of waypoints over the ground.
    static std::vector<Engine::Ref<Engine::GameObject>> CreateWaypoints(Engine::Scene& scene);
    /// The character template: a NavAgent and a StickmanMovement.
    static Benchmark::StickmanMovement& CreateStickmanTemplate(Engine::Scene& scene,
                                                               Engine::NavAvoidanceQuality quality);
};

}  // namespace Korvane
