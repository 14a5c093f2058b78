/*
 * Spreads a scene load over frames by turning it into a list of weighted steps.
 * LoadSceneAdditiveAsync builds the list, and the Render phase handler calls Advance, which runs
 * one step of each unfinished operation.
 */
#include "engine/scene/SceneLoader.h"

#include <stdexcept>

#include "engine/scene/SceneManager.h"

namespace Engine {

float SceneLoadOperation::Progress() const {
    // Returns exactly 1 whatever rounding the sums hold. With weights 1, 2 and 1, progress reads
    // 0.25 after the first step and 0.75 after the second.
    if (IsDone()) return 1.0f;
    return _total > 0.0f ? _done / _total : 0.0f;
}

std::string_view SceneLoadOperation::NextStep() const {
    return IsDone() ? std::string_view() : std::string_view(_steps[_next].name);
}

SceneLoader::SceneLoader(Runtime& runtime) : _runtime(runtime) {
    runtime.AddPhaseHandler(FramePhase::Render, [this] { Advance(); });
}

SceneLoader& SceneLoader::Current() {
    return Runtime::Current().Service<SceneLoader>();
}

void SceneLoader::SetPreparation(std::string name, std::vector<LoadStep> before,
                                 std::vector<LoadStep> after) {
    std::erase_if(_preparations, [&](const Preparation& p) { return p.scene == name; });
    _preparations.push_back({std::move(name), std::move(before), std::move(after)});
}

std::shared_ptr<const SceneLoadOperation> SceneLoader::LoadSceneAdditiveAsync(
    std::string_view name) {
    auto operation = std::make_shared<SceneLoadOperation>();
    const Preparation* preparation = nullptr;
    for (const auto& p : _preparations)
        if (p.scene == name) preparation = &p;
    // The steps are copied, so a later SetPreparation for this scene does not change a load
    // already under way.
    if (preparation) operation->_steps = preparation->before;
    Runtime* runtime = &_runtime;
    std::string scene(name);
    operation->_steps.push_back({"assemble " + scene, 2.0f,
                                 [runtime, scene] { runtime->Scenes().LoadSceneAdditive(scene); }});
    if (preparation)
        for (const auto& step : preparation->after)
            operation->_steps.push_back(step);
    for (const auto& step : operation->_steps)
        operation->_total += step.weight;
    _running.push_back(operation);
    return operation;
}

void SceneLoader::Advance() {
    for (std::size_t i = 0; i < _running.size(); ++i) {
        // A step may start another load and so grow _running; the local shared_ptr keeps this
        // operation alive whatever happens to the vector.
        std::shared_ptr<SceneLoadOperation> operation = _running[i];
        // Finished operations can still be listed here when another step threw before the erase
        // below was reached.
        if (operation->IsDone()) continue;
        LoadStep& step = operation->_steps[operation->_next];
        // A failed step ends the frame with its error (bad data names its file): not retried.
        operation->_done += step.weight;
        ++operation->_next;
        if (step.run) step.run();
    }
    std::erase_if(_running, [](const auto& operation) { return operation->IsDone(); });
}

}  // namespace Engine
