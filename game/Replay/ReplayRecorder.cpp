/*
 * Writes each level to a replay file as it is played and, when the game crashes, a note beside it.
 * The constructor hooks the input phase, the input events and the log. OnFrame notices a new scene
 * and binds to its dispatcher, whose events drive Begin and Finish; in between, inputs and
 * unpredicted timings gather in `_pending` until Flush writes them out. `_recording` is set only
 * between a successful Begin and the level's end, and the other steps do nothing without it.
 */
#include "game/Replay/ReplayRecorder.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Replay/BuildIdentity.h"
#include "game/Replay/EndState.h"

namespace Korvane::Replay {

namespace fs = std::filesystem;

namespace {

// Adds the time of its scope to a total.
class Spent {
public:
    // The steady clock is unaffected by changes of the wall clock. The total must outlive this
    // object.
    explicit Spent(double& total) : _total(total), _start(std::chrono::steady_clock::now()) {}
    ~Spent() {
        _total += std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    double& _total;
    std::chrono::steady_clock::time_point _start;
};

// "000123-level-7.replay": the sequence number orders the files.
long SequenceOf(const fs::path& path) {
    const std::string name = path.filename().string();
    // The length is tested first so that name[6] exists. A crash note ends in .txt and gives -1,
    // so NextPath does not count it as a replay.
    if (path.extension() != ".replay" || name.size() < 7 || name[6] != '-') return -1;
    try {
        return std::stol(name.substr(0, 6));
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine::Runtime& runtime) : _runtime(runtime) {
    runtime.AddPhaseHandler(Engine::FramePhase::Input, [this] {
        Spent spent(_spent);
        OnFrame();
    });
    Engine::Input::SetEventTap([this](const Engine::Input::Event& e) {
        // Fed between frames, the event is applied in the next one.
        if (!_recording) return;
        Spent spent(_spent);
        // An event that comes between frames 41 and 42 is written as 42, and PlayBack injects it
        // just before it runs frame 42.
        Append(FormatInput({_frame + 1, e}));
    });
    _logSink = Engine::Log::AddSink([this](const Engine::LogLine& line) {
        // Lines are kept between levels too, so a crash soon after a start still has some to show.
        _lastLog.push_back(line.text);
        if (_lastLog.size() > LOG_LINES) _lastLog.pop_front();
    });
}

ReplayRecorder::~ReplayRecorder() {
    Engine::Log::RemoveSink(_logSink);
    // Destroyed by an exception in the middle of a level: the level's replay says so.
    if (std::uncaught_exceptions() > 0 && _recording) {
        _boundScene = nullptr;  // gone already
        WriteCrash("an exception ended the game");
    }
    Flush();
}

namespace {
// Outside the recorder because its destructor may be what writes the note: the path can still be
// read afterwards.
std::filesystem::path g_lastCrashNote;
}

const fs::path& ReplayRecorder::LastCrashNote() {
    return g_lastCrashNote;
}

ReplayRecorder* ReplayRecorder::Find() {
    return Engine::Runtime::HasCurrent() ? Engine::Runtime::Current().FindService<ReplayRecorder>()
                                         : nullptr;
}

double ReplayRecorder::ClockSeconds() const {
    Engine::Clock& clock = _runtime.GetClock();
    // A manual clock gives its seconds directly; another is known to the millisecond, so 1234567
    // becomes 1234.567.
    if (const auto* manual = dynamic_cast<const Engine::ManualClock*>(&clock))
        return manual->Seconds();
    return static_cast<double>(clock.NowMilliseconds()) / 1000.0;
}

void ReplayRecorder::OnFrame() {
    Engine::Scene* scene = _runtime.Scenes().ActiveScene();
    if (scene != _boundScene) {
        _boundScene = scene;
        if (_recording) {  // the scene went away in the middle of a level
            // The file keeps its lines but gets no end, which ParseReplay accepts and RunReplay
            // reports as nothing to compare.
            _recording = false;
            Flush();
        }
        if (scene) Bind(*scene);
    }
    if (!_recording) return;
    // Begin sets 0, so the first call after it makes 1, the first frame for which PlayBack
    // advances its clock.
    ++_frame;
    const float dt = Engine::Time::UnscaledDeltaTime();
    _predicted.AdvanceSeconds(dt);
    const std::int64_t now = _runtime.GetClock().NowMilliseconds();
    // `_predicted` moves as PlayBack's clock will, so a line is needed only where the two would
    // part. From 10.000 s with a dt of 0.016 the prediction is 10016 ms; if the clock says 10017,
    // a line is written and the prediction goes on from there.
    if (dt != _lastDt || _predicted.NowMilliseconds() != now) {
        const double seconds = ClockSeconds();
        Append(FormatTiming({_frame, dt, seconds}));
        _predicted.SetSeconds(seconds);
        _lastDt = dt;
    }
    if (_frame - _flushedAt >= FLUSH_FRAMES) Flush();
}

void ReplayRecorder::Bind(Engine::Scene& scene) {
    auto* dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>(true);
    _dispatcher = dispatcher;
    _sceneFirstFrame = Engine::Time::FrameCount();
    // A state from the previous scene must not reach this one's header. Empty also tells Begin
    // that no building was seen.
    _randomAtCreate.clear();
    if (!dispatcher) return;
    // The dispatcher goes with its scene, and its handlers with it.
    dispatcher->OnLevelCreating.Add([this] {
        // Taken in the same event in which PlayBack restores it.
        _randomAtCreate = Engine::Random::State();
        _builtAtFrame = Engine::Time::FrameCount();
    });
    dispatcher->OnLevelStarting.Add([this] {
        Spent spent(_spent);
        Begin();
    });
    dispatcher->OnLevelFinished.Add([this](bool victory) {
        Spent spent(_spent);
        Finish(victory);
    });
}

fs::path ReplayRecorder::NextPath(int level) const {
    const fs::path folder = _runtime.Data().Root() / FOLDER;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::vector<std::pair<long, fs::path>> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (long n = SequenceOf(it->path()); n >= 0) files.emplace_back(n, it->path());
    std::sort(files.begin(), files.end());
    // The new file makes KEPT; crash notes go with their replay.
    for (std::size_t i = 0; i + KEPT <= files.size(); ++i) {
        // Files are sorted by number, so the oldest go first. Were KEPT 3, five files would lose i
        // = 0, 1 and 2, and the new one would join the two left.
        fs::remove(files[i].second, ec);
        // += extends the name without a separator, giving the same note path as WriteCrash. A
        // replay without a note is no error.
        fs::remove(fs::path(files[i].second) += ".crash.txt", ec);
    }
    // One above the highest number found: after 41, level 7 gives "000042-level-7.replay".
    const long next = files.empty() ? 1 : (files.back().first + 1) % 1'000'000;
    char name[64];
    std::snprintf(name, sizeof name, "%06ld-level-%d.replay", next, level);
    return folder / name;
}

void ReplayRecorder::Begin() {
    // The earlier level's lines must go out before its stream and `_pending` are replaced below.
    if (_recording) Flush();
    Core::LevelDispatcher* dispatcher = _dispatcher.Get();
    if (!dispatcher) return;
    // The profile as the level starts: the game writes each change at the end of its frame, and
    // the level starts from a tap in a frame of its own, so the files hold what the game holds.
    ReplayHeader header;
    header.build = BuildName();
    header.data = AuthoredDataHash();
    header.seed = _seed;
    header.level = dispatcher->LevelNumber();
    header.streak = dispatcher->Level();
    header.step = Engine::Time::UnscaledDeltaTime();
    // ReadHeader refuses a step of zero, so a usual frame's length stands in.
    if (header.step <= 0.0f) header.step = 1.0f / 60.0f;
    header.clockSeconds = ClockSeconds();
    header.dayNumber = _runtime.Service<Engine::Calendar>().Today().DayNumber();
    header.randomAtCreate = _randomAtCreate.empty() ? Engine::Random::State() : _randomAtCreate;
    header.randomAtStart = Engine::Random::State();
    if (Core::LevelLocation* location = dispatcher->CurrentLevel())
        header.location = location->transform().Position();
    header.sceneFrames = Engine::Time::FrameCount() - _sceneFirstFrame;
    if (!_randomAtCreate.empty()) header.builtFrames = Engine::Time::FrameCount() - _builtAtFrame;
    std::error_code ec;
    const fs::path root = _runtime.Data().Root();
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") {
            // The iterator does not enter subfolders, so the replays' own folder is not copied
            // into the profile.
            const std::string name = it->path().filename().string();
            header.profile[name] = _runtime.Data().ReadText(name).value_or("");
        }

    _path = NextPath(header.level);
    _out = std::ofstream(_path, std::ios::binary | std::ios::trunc);
    if (!_out) {
        Engine::Log::Warning("[Replay] cannot write " + _path.string() + ": not recorded");
        _path.clear();
        return;
    }
    _pending = FormatHeader(header);
    _recording = true;
    _frame = 0;
    _flushedAt = 0;
    // The prediction starts from the step and clock with which PlayBack starts.
    _lastDt = header.step;
    _predicted.SetSeconds(header.clockSeconds);
    // Written at once, so a level killed in its first frames still leaves a complete header.
    Flush();
}

void ReplayRecorder::Finish(bool victory) {
    if (!_recording || !_boundScene) return;
    Append(FormatEnd({_frame, victory ? "victory" : "defeat", EndStateHash(*_boundScene)}));
    _recording = false;
    // Must come before the close: Flush writes nothing to a closed file.
    Flush();
    _out.close();
}

// Returns an empty path when no level is being recorded, which also makes a second call harmless:
// the first one clears `_recording`.
fs::path ReplayRecorder::WriteCrash(const std::string& reason) {
    if (!_recording) return {};
    // The state may be half-way through a frame, or gone: a crash's end is compared by frame.
    Append(FormatEnd({_frame, "crash", 0}));
    _recording = false;
    Flush();
    _out.close();
    fs::path notePath = fs::path(_path) += ".crash.txt";
    std::ofstream out(notePath, std::ios::binary | std::ios::trunc);
    out << "build: " << BuildName() << "\nreplay: " << _path.filename().string()
        << "\nframe: " << _frame << "\nreason: " << reason << "\n\nlast log lines:\n";
    for (const std::string& line : _lastLog)
        out << "  " << line << '\n';
    g_lastCrashNote = notePath;
    return notePath;
}

void ReplayRecorder::Append(const std::string& line) {
    // The line brings its own newline, as the Format functions give it.
    _pending += line;
}

void ReplayRecorder::Flush() {
    // Moved on even when nothing is pending, so OnFrame waits another FLUSH_FRAMES before it asks
    // again.
    _flushedAt = _frame;
    if (_pending.empty() || !_out.is_open()) return;
    _out << _pending;
    // Hands the text to the system, where it survives the end of this process.
    _out.flush();
    _pending.clear();
}

}  // namespace Korvane::Replay
