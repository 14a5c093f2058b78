/*
 * Fills the battle scene with a repeatable crowd and averages the cost of its frames. Start
 * settles the scene and places the units; AfterFrame then adds up the frames inside a fixed
 * window, and Report turns those sums into means at any moment.
 */
#include "app/web/WebBench.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/platform/Runtime.h"
#include "game/Core/Level/GameInit.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Scenes/GameAssets.h"

namespace Korvane::Web {

// clang-format off
EM_JS(int, korvane_bench_units, (), {
    var asked = new URLSearchParams(location.search).get("bench");
    var units = asked === null ? 0 : parseInt(asked, 10);
    return (units > 0 && units <= 2000) ? units : 0;
});
// clang-format on

int WebBench::UnitsAsked() {
    // A number outside 1 to 2000 gives 0, so 2001 means no benchmark, not a capped one.
    return korvane_bench_units();
}

void WebBench::Start(Engine::Runtime& runtime, int units) {
    _units = units;
    for (int i = 0; i < 150; ++i)
        runtime.Frame(1.0f / 60.0f);  // the first location and the camera's glide
    Engine::Scene& scene = *runtime.Scenes().ActiveScene();
    Core::UnitFactory& factory = *scene.FindObjectOfType<Core::GameInit>()->Factory();
    const char* kinds[] = {"Melee_1", "Ranged_1", "Barricade_1", "Enemy_Standard", "Enemy_Axe"};
    // The fixed seed puts the units on the same spots every run, so results can be compared.
    Engine::SeededRandom random(3);
    for (int i = 0; i < units; ++i) {
        const char* kind = kinds[i % 5];
        const bool enemy = kind[0] == 'E';
        // Players get z from 6 to 18 and enemies from 22 to 34, which leaves a gap of 4 between
        // the armies.
        glm::vec3 p(static_cast<float>(random.NextDouble() * 12 - 6), 0.0f,
                    static_cast<float>((enemy ? 22.0 : 6.0) + random.NextDouble() * 12));
        auto* config = GameAssets::Shared().Units->FindByTemplate(kind);
        factory.Create(*config->Template(), p, enemy ? Core::Team::Enemy : Core::Team::Player, 1,
                       0);
    }
}

void WebBench::AfterFrame(const Engine::FrameStats& stats, double workMs) {
    const double now = emscripten_get_now();
    // _seen still excludes this frame, so calls 1 to 10 only warm up and call 11 is the first
    // counted, its interval running from call 10's stamp.
    const bool counted = _seen >= WARM_UP_FRAMES && _measured < MEASURED_FRAMES;
    if (counted && _lastStamp >= 0.0) {
        _workMs += workMs;
        _intervalMs += now - _lastStamp;
        _drawCalls += stats.drawCalls;
        ++_measured;
    }
    _lastStamp = now;
    ++_seen;
}

std::string WebBench::Report() const {
    // Before any counted frame the divisor is 1, so the means read 0 instead of dividing by zero.
    const double n = _measured > 0 ? _measured : 1;
    return nlohmann::json{{"units", _units},
                          {"measured", _measured},
                          {"done", _measured >= MEASURED_FRAMES},
                          {"workMs", _workMs / n},
                          {"intervalMs", _intervalMs / n},
                          {"drawCalls", _drawCalls / n}}
        .dump();
}

}  // namespace Korvane::Web
