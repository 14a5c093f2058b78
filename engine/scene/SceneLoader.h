#pragma once
// Loads a scene over several frames, on top of the active one: first the work it needs done
// (reading its data, building what it uses), one step a frame, then its assembly, with a
// progress a loading screen can show.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Runtime.h"

namespace Engine {

/// One piece of loading work and its share of the progress.
struct LoadStep {
    std::string name;
    float weight = 1.0f;
    std::function<void()> run;
};

class SceneLoadOperation {
public:
    /// 0 before any step has run, 1 once every step (the assembly included) is done.
    float Progress() const;
    bool IsDone() const { return _next >= _steps.size(); }
    /// The step that runs next (empty when done).
    std::string_view NextStep() const;

private:
    friend class SceneLoader;
    std::vector<LoadStep> _steps;
    std::size_t _next = 0;
    float _done = 0.0f;
    float _total = 0.0f;
};

class SceneLoader : public RuntimeService {
public:
    explicit SceneLoader(Runtime& runtime);
    static SceneLoader& Current();

    /// The work scene `name` needs before its assembly and after it, each run in order.
    void SetPreparation(std::string name, std::vector<LoadStep> before,
                        std::vector<LoadStep> after = {});
    /// Runs the `before` steps of `name`, its additive assembly, then its `after` steps: one
    /// step each frame, at the end of the frame's work (before destruction and drawing), so the
    /// assembled scene's Starts run at the start of the next frame and an `after` step sees them
    /// done. A step that throws ends the load: the error leaves the frame.
    std::shared_ptr<const SceneLoadOperation> LoadSceneAdditiveAsync(std::string_view name);

private:
    struct Preparation {
        std::string scene;
        std::vector<LoadStep> before, after;
    };
    void Advance();

    Runtime& _runtime;
    std::vector<Preparation> _preparations;
    std::vector<std::shared_ptr<SceneLoadOperation>> _running;
};

}  // namespace Engine
