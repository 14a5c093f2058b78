// Frame cost of wandering crowds: our navigation layer with the benchmark's own components
// against the same agents driven by a bare dtCrowd loop with the same parameters.
//
//   bench_crowd [--json] [--counts 250,500,...] [--warmup-frames N] [--frames N]

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchOptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavCrowdPool.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/Benchmark/StickmanMovement.h"
#include "game/Scenes/BenchmarkScene.h"

using namespace Engine;
using Korvane::BenchmarkScene;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr float DT = 1.0f / 120.0f;

struct Options {
    bool json = false;
    std::vector<int> counts{250, 500, 1000, 2000, 4000, 8000, 16000};
    int warmupFrames = 240;
    int frames = 240;
    double maxSecondsPerRun = 30.0;
};

std::vector<glm::vec3> StartPositions(int count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-BenchmarkScene::GROUND_HALF_SIZE + 2.0f,
                                            BenchmarkScene::GROUND_HALF_SIZE - 2.0f);
    std::vector<glm::vec3> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(d(rng), 0.0f, d(rng));
    return out;
}

std::vector<glm::vec3> WaypointPositions() {
    // The scene's grid of waypoints, read from a scene built for the purpose.
    std::vector<glm::vec3> out;
    const float half = BenchmarkScene::GROUND_HALF_SIZE;
    const float step = 2.0f * (half - 6.0f) / 7.0f;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            out.emplace_back(-half + 6.0f + step * static_cast<float>(col), 0.0f,
                             -half + 6.0f + step * static_cast<float>(row));
    return out;
}

/// Our navigation layer and the benchmark's own components, in a runtime of their own.
class OursWorld {
public:
    OursWorld(NavAvoidanceQuality quality, int count)
        : _clock(std::make_shared<ManualClock>()),
          _runtime({_clock, std::filesystem::temp_directory_path() / "korvane-bench-crowd"}) {
        Random::Seed(7);
        const std::vector<glm::vec3> starts = StartPositions(count, 11);
        _runtime.Scenes().RegisterScene("Crowd", [&](Scene& scene) {
            BenchmarkScene::CreateGround(scene);
            auto waypoints = BenchmarkScene::CreateWaypoints(scene);
            auto& stickman = BenchmarkScene::CreateStickmanTemplate(scene, quality);
            for (const glm::vec3& p : starts) {
                auto& copy = Instantiate(stickman, p, glm::quat(1, 0, 0, 0));
                copy.Init(waypoints);
            }
        });
        _runtime.Scenes().LoadScene(0);
    }
    void Frame() {
        _clock->AdvanceSeconds(DT);
        _runtime.Frame(DT);
    }

private:
    std::shared_ptr<ManualClock> _clock;
    Runtime _runtime;
};

/// The same agents on the same mesh (built the same way), with the same start points,
/// waypoints and agent and avoidance parameters, driven by dtCrowd directly.
class BareWorld {
public:
    BareWorld(NavAvoidanceQuality quality, int count) : _waypoints(WaypointPositions()), _rng(7) {
        NavGeometry ground;
        ground.AddGround(glm::vec3(0.0f), glm::vec3(BenchmarkScene::GROUND_HALF_SIZE, 0.0f,
                                                    BenchmarkScene::GROUND_HALF_SIZE));
        _mesh.AddSurface(ground);
        _crowd = dtAllocCrowd();
        _crowd->init(count, NavCrowdSettings{}.maxAgentRadius, &_mesh.Detour());
        NavCrowdPool::ConfigureAvoidance(*_crowd);
        NavAgentParams params;
        params.radius = BenchmarkScene::AGENT_RADIUS;
        params.speed = BenchmarkScene::AGENT_SPEED;
        params.quality = quality;
        dtCrowdAgentParams ap;
        NavCrowdPool::FillCrowdParams(params, ap);
        for (const glm::vec3& p : StartPositions(count, 11)) {
            glm::vec3 on;
            _mesh.FindNearestPoly(p, EXTENTS, &on);
            _ids.push_back(_crowd->addAgent(&on.x, &ap));
            _targets.push_back(Pick());
            _crowd->requestMoveTarget(_ids.back(), _targets.back().ref, &_targets.back().pos.x);
        }
    }
    ~BareWorld() { dtFreeCrowd(_crowd); }
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    void Frame() {
        // The wandering characters' own check, then the crowd step.
        for (std::size_t i = 0; i < _ids.size(); ++i) {
            const float* p = _crowd->getAgent(_ids[i])->npos;
            if (glm::distance(glm::vec3(p[0], p[1], p[2]), _targets[i].pos) < 1.0f) {
                _targets[i] = Pick();
                _crowd->requestMoveTarget(_ids[i], _targets[i].ref, &_targets[i].pos.x);
            }
        }
        _crowd->update(DT, nullptr);
    }

private:
    struct Target {
        dtPolyRef ref = 0;
        glm::vec3 pos{0.0f};
    };
    static constexpr glm::vec3 EXTENTS{2.0f, 4.0f, 2.0f};
    Target Pick() {
        std::uniform_int_distribution<int> d(0, static_cast<int>(_waypoints.size()) - 1);
        Target t;
        t.ref =
            _mesh.FindNearestPoly(_waypoints[static_cast<std::size_t>(d(_rng))], EXTENTS, &t.pos);
        return t;
    }

    NavMesh _mesh;
    dtCrowd* _crowd = nullptr;
    std::vector<glm::vec3> _waypoints;
    std::mt19937 _rng;
    std::vector<int> _ids;
    std::vector<Target> _targets;
};

struct RowResult {
    double ours;
    std::optional<double> bare;
};

/// Both worlds step in turn, frame by frame, so a busy moment of the machine weighs on both
/// alike; each gets the mean of its own measured frames (after the warm-up).
RowResult MeasureRow(const Options& o, NavAvoidanceQuality quality, int count, bool withBare) {
    OursWorld ours(quality, count);
    std::unique_ptr<BareWorld> bare;
    if (withBare) bare = std::make_unique<BareWorld>(quality, count);
    for (int i = 0; i < o.warmupFrames; ++i) {
        ours.Frame();
        if (bare) bare->Frame();
    }
    double oursMs = 0.0, bareMs = 0.0;
    const auto begin = SteadyClock::now();
    int n = 0;
    auto timed = [](auto& world) {
        const auto t0 = SteadyClock::now();
        world.Frame();
        return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
    };
    while (n < o.frames) {
        oursMs += timed(ours);
        if (bare) bareMs += timed(*bare);
        ++n;
        if (n >= 20 &&
            std::chrono::duration<double>(SteadyClock::now() - begin).count() > o.maxSecondsPerRun)
            break;
    }
    RowResult r{oursMs / n, std::nullopt};
    if (bare) r.bare = bareMs / n;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    Bench::BenchOptions args("bench_crowd",
                             "bench_crowd [--json] [--counts 250,500,...] [--warmup-frames N] "
                             "[--frames N]",
                             argc, argv);
    o.json = args.Flag("--json");
    o.counts = args.Counts("--counts", o.counts, 1, 100000);
    o.warmupFrames = args.Count("--warmup-frames", o.warmupFrames, 0, 1000000);
    o.frames = args.Count("--frames", o.frames, 1, 1000000);
    args.Finish();
    Log::SetConsoleEnabled(false);
    if (!o.json)
        std::printf("%-8s %7s %12s %12s %8s\n", "quality", "agents", "ours ms", "bare ms", "ratio");
    const struct {
        const char* name;
        NavAvoidanceQuality quality;
        bool bare;
    } rows[] = {{"none", NavAvoidanceQuality::None, false},
                {"low", NavAvoidanceQuality::Low, true},
                {"high", NavAvoidanceQuality::High, true}};
    for (const auto& row : rows) {
        for (int count : o.counts) {
            const RowResult result = MeasureRow(o, row.quality, count, row.bare);
            const double ours = result.ours;
            const std::optional<double> bare = result.bare;
            if (o.json) {
                char bareText[32] = "null";
                if (bare) std::snprintf(bareText, sizeof bareText, "%.3f", *bare);
                std::printf(
                    "{\"quality\": \"%s\", \"agents\": %d, \"ms\": %.3f, \"bare_ms\": %s}\n",
                    row.name, count, ours, bareText);
            } else if (bare) {
                std::printf("%-8s %7d %12.3f %12.3f %8.2f\n", row.name, count, ours, *bare,
                            ours / *bare);
            } else {
                std::printf("%-8s %7d %12.3f %12s %8s\n", row.name, count, ours, "-", "-");
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
