/*
 * Runs a fixed crowd of units in the battle scene and turns the cost of its frames into JSON.
 * Start places the units, then AfterFrame, called once per frame, skips the warm-up and fills the
 * plain totals before the profiled ones. Report can be read at any point, since it divides by the
 * frames gathered so far and says whether both passes are done.
 */
#include "app/web/WebBench.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <numeric>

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
    // Missing, unparsable or out-of-range values all become 0: 2000 is accepted, while 2500 gives
    // 0 and is not clamped.
    return korvane_bench_units();
}

void WebBench::Start(Engine::Runtime& runtime, int units) {
    _units = units;
    // 150 steps of 1/60 s advance the game by 2.5 s before any unit is created.
    for (int i = 0; i < 150; ++i)
        runtime.Frame(1.0f / 60.0f);  // the first location and the camera's glide
    Engine::Scene& scene = *runtime.Scenes().ActiveScene();
    Core::UnitFactory& factory = *scene.FindObjectOfType<Core::GameInit>()->Factory();
    const char* kinds[] = {"Melee_1", "Ranged_1", "Barricade_1", "Enemy_Standard", "Enemy_Axe"};
    // The constant seed repeats the same random sequence on every run, so results stay comparable.
    Engine::SeededRandom random(3);
    for (int i = 0; i < units; ++i) {
        const char* kind = kinds[i % 5];
        // The side comes from the name's first letter, so a new kind starting with E joins the
        // enemy. Ten units make six for the player and four enemies.
        const bool enemy = kind[0] == 'E';
        // Both sides spread over x from -6 to 6; the player's z runs from 6 to 18 and the enemy's
        // from 22 to 34, leaving a gap of 4.
        glm::vec3 p(static_cast<float>(random.NextDouble() * 12 - 6), 0.0f,
                    static_cast<float>((enemy ? 22.0 : 6.0) + random.NextDouble() * 12));
        auto* config = GameAssets::Shared().Units->FindByTemplate(kind);
        factory.Create(*config->Template(), p, enemy ? Core::Team::Enemy : Core::Team::Player, 1,
                       0);
    }
}

void WebBench::AfterFrame(const Engine::FrameStats& stats, double workMs) {
    using Engine::FrameProfile;
    const double now = emscripten_get_now();
    const bool plain = _plain.frames < MEASURED_FRAMES;
    Totals& totals = plain ? _plain : _profiled;
    // Done() also keeps the index below the arrays' size once both passes are full. An interval
    // needs an earlier stamp, and -1 means there is none.
    if (_seen >= WARM_UP_FRAMES && !Done() && _lastStamp >= 0.0) {
        totals.frameWorkMs[static_cast<std::size_t>(totals.frames)] = workMs;
        totals.workMs += workMs;
        totals.intervalMs += now - _lastStamp;
        totals.drawCalls += stats.drawCalls;
        if (!plain)
            for (int part = 0; part < FrameProfile::PART_COUNT; ++part)
                _partsMs[static_cast<std::size_t>(part)][static_cast<std::size_t>(totals.frames)] =
                    FrameProfile::Milliseconds(static_cast<Engine::FramePart>(part));
        ++totals.frames;
    }
    // The profile runs from the first frame after the plain ones, one frame at a time.
    FrameProfile::SetEnabled(_plain.frames >= MEASURED_FRAMES && !Done());
    // Stamped on warm-up frames too, so the first measured interval spans one frame.
    _lastStamp = now;
    ++_seen;
}

double WebBench::Mean(const double* values, int count) {
    return count > 0 ? std::accumulate(values, values + count, 0.0) / count : 0.0;
}

double WebBench::Median(const double* values, int count) {
    if (count <= 0) return 0.0;
    // Sorts a copy, leaving the samples in frame order; count must not exceed MEASURED_FRAMES.
    std::array<double, MEASURED_FRAMES> sorted{};
    std::copy(values, values + count, sorted.begin());
    std::sort(sorted.begin(), sorted.begin() + count);
    // With 120 samples this averages sorted[59] and sorted[60].
    return count % 2 ? sorted[static_cast<std::size_t>(count / 2)]
                     : (sorted[static_cast<std::size_t>(count / 2 - 1)] +
                        sorted[static_cast<std::size_t>(count / 2)]) /
                           2.0;
}

std::string WebBench::Report() const {
    using Engine::FrameProfile;
    // Before the first measured frame the divisor is 1, so the means read 0 instead of NaN.
    const double n = _plain.frames > 0 ? _plain.frames : 1;
    nlohmann::json parts = nlohmann::json::object();
    for (int part = 0; part < FrameProfile::PART_COUNT; ++part)
        parts[FrameProfile::Name(static_cast<Engine::FramePart>(part))] =
            Mean(_partsMs[static_cast<std::size_t>(part)].data(), _profiled.frames);
    return nlohmann::json{
        {"units", _units},
        {"measured", _plain.frames},
        {"done", Done()},
        {"workMs", _plain.workMs / n},
        {"workMsMedian", Median(_plain.frameWorkMs.data(), _plain.frames)},
        {"intervalMs", _plain.intervalMs / n},
        {"drawCalls", _plain.drawCalls / n},
        {"profile", parts},
        {"profiledWorkMs", Median(_profiled.frameWorkMs.data(), _profiled.frames)}}
        .dump();
}

}  // namespace Korvane::Web
