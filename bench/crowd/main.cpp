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
    double maxSecondsPerRun = 15.0;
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

/// Mean milliseconds per frame over the measured frames (after the warm-up).
template <typename F>
double MeasureFrames(const Options& o, F&& frame) {
    for (int i = 0; i < o.warmupFrames; ++i)
        frame();
    const auto start = SteadyClock::now();
    int n = 0;
    while (n < o.frames) {
        frame();
        ++n;
        if (n >= 20 &&
            std::chrono::duration<double>(SteadyClock::now() - start).count() > o.maxSecondsPerRun)
            break;
    }
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count() / n;
}

double RunOurs(const Options& o, NavAvoidanceQuality quality, int count) {
    auto clock = std::make_shared<ManualClock>();
    const auto dataDir = std::filesystem::temp_directory_path() / "korvane-bench-crowd";
    Runtime runtime({clock, dataDir});
    Random::Seed(7);
    const std::vector<glm::vec3> starts = StartPositions(count, 11);
    runtime.Scenes().RegisterScene("Crowd", [&](Scene& scene) {
        BenchmarkScene::CreateGround(scene);
        auto waypoints = BenchmarkScene::CreateWaypoints(scene);
        auto& stickman = BenchmarkScene::CreateStickmanTemplate(scene, quality);
        for (const glm::vec3& p : starts) {
            auto& copy = Instantiate(stickman, p, glm::quat(1, 0, 0, 0));
            copy.Init(waypoints);
        }
    });
    runtime.Scenes().LoadScene(0);
    const double ms = MeasureFrames(o, [&] {
        clock->AdvanceSeconds(DT);
        runtime.Frame(DT);
    });
    return ms;
}

double RunBare(const Options& o, NavAvoidanceQuality quality, int count) {
    // The same mesh, built the same way, and the same agent and avoidance parameters.
    NavMesh mesh;
    NavGeometry ground;
    ground.AddGround(glm::vec3(0.0f), glm::vec3(BenchmarkScene::GROUND_HALF_SIZE, 0.0f,
                                                BenchmarkScene::GROUND_HALF_SIZE));
    mesh.AddSurface(ground);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(count, NavCrowdSettings{}.maxAgentRadius, &mesh.Detour());
    NavCrowdPool::ConfigureAvoidance(*crowd);
    NavAgentParams params;
    params.radius = BenchmarkScene::AGENT_RADIUS;
    params.speed = BenchmarkScene::AGENT_SPEED;
    params.quality = quality;
    dtCrowdAgentParams ap;
    NavCrowdPool::FillCrowdParams(params, ap);

    const std::vector<glm::vec3> waypoints = WaypointPositions();
    std::mt19937 rng(7);
    const glm::vec3 ext(2.0f, 4.0f, 2.0f);
    struct Target {
        dtPolyRef ref = 0;
        glm::vec3 pos{0.0f};
    };
    auto pick = [&] {
        std::uniform_int_distribution<int> d(0, static_cast<int>(waypoints.size()) - 1);
        Target t;
        t.ref = mesh.FindNearestPoly(waypoints[static_cast<std::size_t>(d(rng))], ext, &t.pos);
        return t;
    };
    std::vector<int> ids;
    std::vector<Target> targets;
    for (const glm::vec3& p : StartPositions(count, 11)) {
        glm::vec3 on;
        mesh.FindNearestPoly(p, ext, &on);
        ids.push_back(crowd->addAgent(&on.x, &ap));
        targets.push_back(pick());
        crowd->requestMoveTarget(ids.back(), targets.back().ref, &targets.back().pos.x);
    }
    const double ms = MeasureFrames(o, [&] {
        // The wandering characters' own check, then the crowd step.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const float* p = crowd->getAgent(ids[i])->npos;
            if (glm::distance(glm::vec3(p[0], p[1], p[2]), targets[i].pos) < 1.0f) {
                targets[i] = pick();
                crowd->requestMoveTarget(ids[i], targets[i].ref, &targets[i].pos.x);
            }
        }
        crowd->update(DT, nullptr);
    });
    dtFreeCrowd(crowd);
    return ms;
}

std::vector<int> ParseCounts(const char* text) {
    std::vector<int> out;
    std::string s(text);
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t comma = s.find(',', pos);
        out.push_back(std::stoi(s.substr(pos, comma - pos)));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json") {
            o.json = true;
        } else if (a == "--counts" && i + 1 < argc) {
            o.counts = ParseCounts(argv[++i]);
        } else if (a == "--warmup-frames" && i + 1 < argc) {
            o.warmupFrames = std::stoi(argv[++i]);
        } else if (a == "--frames" && i + 1 < argc) {
            o.frames = std::stoi(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: bench_crowd [--json] [--counts 250,500,...] "
                         "[--warmup-frames N] [--frames N]\n");
            return 2;
        }
    }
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
            const double ours = RunOurs(o, row.quality, count);
            std::optional<double> bare;
            if (row.bare) bare = RunBare(o, row.quality, count);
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
