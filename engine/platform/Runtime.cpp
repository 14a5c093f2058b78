/*
 * Keeps the one current runtime and runs its frames in a fixed order of phases. Services hook in
 * through AddPhaseHandler, and scenes, routines and queues are stepped between those handlers.
 * Whatever is destroyed during a frame is flushed at its end, after the Render phase.
 */
#include "engine/platform/Runtime.h"

#include <stdexcept>

#include "engine/core/StartupTrace.h"
#include "engine/storage/DataDirectory.h"
#include "engine/time/RoutineScheduler.h"

namespace Engine {
namespace {

Runtime* g_current = nullptr;

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : _clock(options.clock ? std::move(options.clock) : std::make_shared<RealClock>()),
      _data(std::make_unique<DataDirectory>(options.dataDirectory)),
      _routines(std::make_unique<RoutineScheduler>()) {
    // A throw here skips the destructor, so the first runtime stays current.
    if (g_current) throw std::logic_error("Runtime: only one runtime may exist at a time");
    g_current = this;
    StartupTrace::Mark("runtime");
}

Runtime::~Runtime() {
    // Scenes go first so their OnDestroy hooks still find every service.
    _scenes.Unload();
    // Newest first, because a service may use those created before it; a vector alone promises no
    // such order.
    while (!_services.empty())
        _services.pop_back();
    g_current = nullptr;
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("Runtime: no runtime is running");
    return *g_current;
}

bool Runtime::HasCurrent() {
    return g_current != nullptr;
}

void Runtime::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    _phases[static_cast<int>(phase)].push_back(std::move(handler));
}

void Runtime::Frame(float unscaledDt) {
    auto runPhase = [this](FramePhase phase) {
        for (auto& handler : _phases[static_cast<int>(phase)])
            handler();
    };
    _time.BeginFrame(unscaledDt);
    _scenes.SetInFrame(true);
    runPhase(FramePhase::Input);
    _scenes.RunPendingStarts();
    _scenes.RunUpdates();
    _routines->Step();
    runPhase(FramePhase::Tweens);
    runPhase(FramePhase::Navigation);
    runPhase(FramePhase::Collision);
    // Delayed actions get both the wall clock and the frame count, the latter already set by
    // BeginFrame.
    _delayed.RunDue(_clock->NowMilliseconds(), _time.frameCount);
    _mainThread.RunPending();
    runPhase(FramePhase::Render);
    _scenes.SetInFrame(false);
    _scenes.FlushDestroyed(_time.deltaTime);
}

void Runtime::SetApplicationFocus(bool hasFocus) {
    _scenes.BroadcastApplicationFocus(hasFocus);
    OnApplicationFocus.Raise(hasFocus);
}

void Runtime::Quit() {
    // Set before the event is raised, so listeners already see QuitRequested() as true.
    _quitRequested = true;
    OnQuit.Raise();
}

}  // namespace Engine
