#pragma once
// One running engine: frame clock, scenes, services and the frame loop.
//
// Frame order of Frame(dt): input, pending Starts, Updates, routines, tweens, navigation,
// collision, due delayed actions and main-thread posts, render, end-of-frame destruction.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedAction.h"
#include "engine/time/Time.h"

namespace Engine {

class RoutineScheduler;
class DataDirectory;

/// The phases that engine services fill, in frame order.
enum class FramePhase { Input, Tweens, Navigation, Collision, Render, Count };

struct RuntimeOptions {
    /// Wall clock; null means the machine's real clock.
    std::shared_ptr<Clock> clock;
    /// The private data directory; empty means the user's data home.
    std::filesystem::path dataDirectory;
};

/// A system shared by the whole runtime, created on first use.
class RuntimeService {
public:
    virtual ~RuntimeService() = default;
};

class Runtime {
public:
    /// Becomes the current runtime until destroyed (one at a time).
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    /// Runs one frame of `unscaledDt` seconds.
    void Frame(float unscaledDt);

    TimeState& GetTime() { return _time; }
    Clock& GetClock() { return *_clock; }
    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return *_routines; }
    DelayedActionQueue& DelayedActions() { return _delayed; }
    MainThreadQueue& MainThread() { return _mainThread; }
    DataDirectory& Data() { return *_data; }

    /// The runtime's single T, created with T(Runtime&) on first use, destroyed with the runtime.
    template <typename T>
    T& Service();
    template <typename T>
    T* FindService() const;

    /// Adds work to a phase of every frame, in order of adding.
    void AddPhaseHandler(FramePhase phase, std::function<void()> handler);

    /// Whether the frames are drawn (true unless a back end without a picture says otherwise):
    /// work done only for the picture, such as posing figures, may wait to be asked for.
    bool FramesDrawn() const { return _framesDrawn; }
    void SetFramesDrawn(bool drawn) { _framesDrawn = drawn; }

    /// The window gained or lost focus: components hear it, then the runtime's listeners.
    void SetApplicationFocus(bool hasFocus);
    /// Asks the loop to stop after this frame; listeners (saving) run at once.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

    Event<bool> OnApplicationFocus;
    Event<> OnQuit;

private:
    std::shared_ptr<Clock> _clock;
    TimeState _time;
    std::unique_ptr<DataDirectory> _data;
    MainThreadQueue _mainThread;
    DelayedActionQueue _delayed;
    std::vector<std::function<void()>> _phases[static_cast<int>(FramePhase::Count)];
    std::map<std::type_index, RuntimeService*> _servicesByType;
    std::vector<std::unique_ptr<RuntimeService>> _services;  // in order of creation
    std::unique_ptr<RoutineScheduler> _routines;
    SceneManager _scenes;
    bool _quitRequested = false;
    bool _framesDrawn = true;
};

template <typename T>
T& Runtime::Service() {
    auto it = _servicesByType.find(typeid(T));
    if (it != _servicesByType.end()) return static_cast<T&>(*it->second);
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    _servicesByType.emplace(typeid(T), service.get());
    _services.push_back(std::move(service));
    return ref;
}

template <typename T>
T* Runtime::FindService() const {
    auto it = _servicesByType.find(typeid(T));
    return it == _servicesByType.end() ? nullptr : static_cast<T*>(it->second);
}

/// Runs one frame of the current runtime.
inline void Frame(float dt) {
    Runtime::Current().Frame(dt);
}

}  // namespace Engine
