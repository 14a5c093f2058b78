#pragma once
// Records every level the runtime plays into the profile's replays/ folder: what the level
// started from, then each input event with its frame, and the end with its state's hash.
//
// Lines are appended a quarter of a second at a time, so a killed game keeps all but its last
// moments. One file per level; the newest KEPT files are kept.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/Ref.h"
#include "game/Replay/ReplayFile.h"

namespace Engine {
class Scene;
}
namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane::Replay {

class ReplayRecorder : public Engine::RuntimeService {
public:
    static constexpr int KEPT = 50;
    static constexpr const char* FOLDER = "replays";
    /// Frames between writes to the file.
    static constexpr std::uint64_t FLUSH_FRAMES = 15;

    explicit ReplayRecorder(Engine::Runtime& runtime);
    ~ReplayRecorder() override;

    /// The runtime's recorder, if one was started.
    static ReplayRecorder* Find();

    /// The seed the run was started with (kept in the files; the random state is what replays).
    void SetSeed(std::uint64_t seed) { _seed = seed; }
    /// The file of the level being played, or of the last one; empty before the first.
    const std::filesystem::path& File() const { return _path; }
    bool IsRecording() const { return _recording; }
    /// Frames since the level's start.
    std::uint64_t Frame() const { return _frame; }
    /// Wall seconds spent recording so far (bench_replay reads it; the
    /// clock reads are counted in).
    double SecondsSpent() const { return _spent; }

    /// Ends the level's file at the current frame as "crash", with a note beside it
    /// (`<file>.crash.txt`: the build, the frame, `reason` and the last log lines); returns the
    /// note's path, or empty when no level was being recorded.
    std::filesystem::path WriteCrash(const std::string& reason);
    /// The crash note written in this process, if any (the game tells the player where).
    static const std::filesystem::path& LastCrashNote();
    static constexpr std::size_t LOG_LINES = 20;

private:
    void OnFrame();
    void Bind(Engine::Scene& scene);
    void Begin();
    void Finish(bool victory);
    void Append(const std::string& line);
    void Flush();
    std::filesystem::path NextPath(int level) const;
    double ClockSeconds() const;

    Engine::Runtime& _runtime;
    std::uint64_t _seed = 0;
    Engine::Scene* _boundScene = nullptr;
    Engine::Ref<Core::LevelDispatcher> _dispatcher;
    std::string _randomAtCreate;
    std::uint64_t _sceneFirstFrame = 0;
    std::uint64_t _builtAtFrame = 0;
    bool _recording = false;
    std::uint64_t _frame = 0;
    std::uint64_t _flushedAt = 0;
    // The wall clock and step the next frame is expected to have; a frame that differs is written.
    Engine::ManualClock _predicted;
    float _lastDt = 0.0f;
    std::filesystem::path _path;
    std::ofstream _out;
    std::string _pending;
    double _spent = 0.0;
    std::deque<std::string> _lastLog;
    int _logSink = -1;
};

}  // namespace Korvane::Replay
