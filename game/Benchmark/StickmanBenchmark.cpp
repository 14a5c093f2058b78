/*
 * Spawns one character before its first wait and then one more per interval, without end, from a
 * routine that starts with the component. Each new character gets the waypoint list straight after
 * it is created, and listeners hear the new count only after that.
 */
#include "game/Benchmark/StickmanBenchmark.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace Korvane::Benchmark {

void StickmanBenchmark::Start() {
    Engine::Time::SetTargetFrameRate(120);
    StartRoutine(SpawnForever());
}

Engine::Routine StickmanBenchmark::SpawnForever() {
    while (true) {
        Spawn();
        // Read after every spawn, so SpeedUp takes effect from the next wait.
        co_await Engine::WaitForSeconds{_interval};
    }
}

void StickmanBenchmark::Spawn() {
    if (!StickmanTemplate)
        throw Engine::SetupError("StickmanBenchmark: StickmanTemplate is not set");
    StickmanMovement& stickman = Engine::Instantiate(*StickmanTemplate, transform().Position(),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    stickman.Init(Waypoints);
    ++_spawnCount;
    OnSpawned.Raise(_spawnCount);
}

void StickmanBenchmark::SpeedUp() {
    // From the initial 1 s the presses give 0.5, 0.25 and then 0.2, as 0.125 is below the floor;
    // further presses change nothing.
    _interval = std::max(_interval * 0.5f, 0.2f);
}

void StickmanBenchmark::Restart() {
    Engine::SceneManager& scenes = Engine::SceneManager::Current();
    scenes.LoadScene(scenes.ActiveSceneIndex());
}

}  // namespace Korvane::Benchmark
