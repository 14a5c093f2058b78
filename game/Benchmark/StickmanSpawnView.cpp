/*
 * Shows the spawn count in a label by listening to the benchmark's spawn event from OnEnable until
 * OnDisable.
 */
#include "game/Benchmark/StickmanSpawnView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"

namespace Korvane::Benchmark {

void StickmanSpawnView::OnEnable() {
    if (!TextField || !StickmanBenchmark)
        throw Engine::SetupError("StickmanSpawnView: TextField and StickmanBenchmark must be set");
    _token = StickmanBenchmark->OnSpawned.Add([this](int count) { Show(count); });
    _subscribed = true;
    Show(0);
}

void StickmanSpawnView::OnDisable() {
    // The token means something only after OnEnable has subscribed, hence the flag; the benchmark
    // may also be gone by now.
    if (_subscribed && StickmanBenchmark) StickmanBenchmark->OnSpawned.Remove(_token);
    _subscribed = false;
}

void StickmanSpawnView::Show(int count) {
    if (TextField) TextField->SetText(Engine::Format("Spawned: {0}", count));
}

}  // namespace Korvane::Benchmark
