#pragma once
// The benchmark's label that shows how many characters have been spawned.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"
#include "game/Benchmark/StickmanBenchmark.h"

namespace Korvane::Benchmark {

class StickmanSpawnView : public Engine::Component {
public:
    Engine::Ref<Engine::TextLabel> TextField;
    Engine::Ref<::Korvane::Benchmark::StickmanBenchmark> StickmanBenchmark;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int count);

    Engine::EventToken _token{};
    bool _subscribed = false;
};

}  // namespace Korvane::Benchmark
