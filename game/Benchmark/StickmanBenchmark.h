#pragma once
// The crowd benchmark's spawner: adds one wandering character per interval, without end.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/Benchmark/StickmanMovement.h"

namespace Korvane::Benchmark {

class StickmanBenchmark : public Engine::Component {
public:
    /// The character template (it carries StickmanMovement and a NavAgent).
    Engine::Ref<StickmanMovement> StickmanTemplate;
    std::vector<Engine::Ref<Engine::GameObject>> Waypoints;
    /// Raised after each spawn with the new count.
    Engine::Event<int> OnSpawned;

    /// Reloads the active scene (a button).
    void Restart();
    /// Halves the spawn interval, down to 0.2 s (a button).
    void SpeedUp();

    int SpawnCount() const { return _spawnCount; }
    float Interval() const { return _interval; }

protected:
    void Start() override;

private:
    Engine::Routine SpawnForever();
    void Spawn();

    int _spawnCount = 0;
    float _interval = 1.0f;
};

}  // namespace Korvane::Benchmark
