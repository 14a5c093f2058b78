#pragma once
// A runtime for one test: manual clock, a fresh data directory, quiet console, one scene.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace Testing {

/// A directory removed when the object goes.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("korvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

struct QuietConsole {
    QuietConsole() { Engine::Log::SetConsoleEnabled(false); }
    ~QuietConsole() { Engine::Log::SetConsoleEnabled(true); }
};

class TestRuntime {
public:
    explicit TestRuntime(std::filesystem::path dataDir = {})
        : clock(std::make_shared<Engine::ManualClock>()),
          runtime({clock, dataDir.empty() ? ownDir.Path() : std::move(dataDir)}) {}

    /// Registers and loads a scene assembled by `build`; returns it.
    Engine::Scene& Load(const std::function<void(Engine::Scene&)>& build,
                        const std::string& name = "Test") {
        int index = runtime.Scenes().RegisterScene(name, build);
        runtime.Scenes().LoadScene(index);
        return *runtime.Scenes().ActiveScene();
    }
    /// An empty scene to create objects in directly.
    Engine::Scene& Empty() {
        return Load([](Engine::Scene&) {});
    }
    /// Runs `frames` frames of `dt` seconds; the wall clock moves with them.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            clock->AdvanceSeconds(dt);
            runtime.Frame(dt);
        }
    }
    /// Steps until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }

    QuietConsole quiet;
    TempDir ownDir;
    std::shared_ptr<Engine::ManualClock> clock;
    Engine::Runtime runtime;
};

}  // namespace Testing
