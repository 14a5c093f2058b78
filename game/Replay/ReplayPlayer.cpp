/*
 * Replays one recorded level and compares its end with the recorded one. RunReplay parses the
 * file, refuses one of another build or data unless forced, calls PlayBack and turns the result
 * into a report and an exit code. PlayBack runs the battle scene under a manual clock: it steps
 * through the menu, starts the level, then feeds inputs and timings by frame number. Handlers on
 * the dispatcher set the random source when the level is built and again when it starts, and take
 * the end state when it finishes.
 */
#include "game/Replay/ReplayPlayer.h"

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "engine/core/Calendar.h"
#include "engine/core/Clock.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Level/LevelFactory.h"
#include "game/Replay/BuildIdentity.h"
#include "game/Replay/EndState.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "game/Visual/BattleMenus.h"

namespace Korvane::Replay {

namespace fs = std::filesystem;

namespace {

// Frames the scene may take to open its main menu before the level can start.
constexpr std::uint64_t MENU_FRAMES = 600;
// Frames played past the recording's last one before the level is called unfinished.
constexpr std::uint64_t GRACE_FRAMES = 60;

// The profile copy the replay plays on, removed after.
class ScratchProfile {
public:
    explicit ScratchProfile(const ReplayHeader& header) {
        static int counter = 0;
        // The process id keeps runs at the same time apart, the counter several playbacks in one
        // run.
        _root = fs::temp_directory_path() /
                ("korvane-replay-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // An earlier process with the same id may have left files, which would mix into this
        // profile.
        fs::remove_all(_root);
        fs::create_directories(_root);
        for (const auto& [name, text] : header.profile) {
            std::ofstream out(_root / name, std::ios::binary);
            out << text;
            if (!out)
                throw std::runtime_error("cannot write the replay's profile in " + _root.string());
        }
    }
    ~ScratchProfile() {
        // The form with an error code reports a failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    const fs::path& Root() const { return _root; }

private:
    fs::path _root;
};

void Restore(const std::string& state, const char* field) {
    if (!Engine::Random::Restore(state))
        throw Engine::DataError(std::string(field) + ": not a random state");
}

}  // namespace

std::string Differences(const ReplayHeader& header) {
    std::string out;
    auto differs = [&](const char* what, const std::string& recorded, const std::string& here) {
        if (recorded == here) return;
        out += (out.empty() ? "" : "; ") + std::string(what) + " recorded " + recorded + ", here " +
               here;
    };
    differs("build", header.build, BuildName());
    differs("authored data", header.data, AuthoredDataHash());
    return out;
}

PlaybackResult PlayBack(const ReplayFile& file, int crowdThreads) {
    const ReplayHeader& header = file.header;
    // Checked before anything is built, so a bad state refuses the file rather than half-plays it.
    for (const std::string* state : {&header.randomAtCreate, &header.randomAtStart})
        if (!Engine::Random::IsState(*state)) throw Engine::DataError("random state: not valid");
    // Declared before the runtime and so destroyed after it: the folder stays until the runtime is
    // gone.
    ScratchProfile profile(header);
    Engine::Random::Seed(header.seed);
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime({clock, profile.Root()});
    runtime.SetFramesDrawn(false);
    // The game's plain log lines would bury the outcome; warnings and errors still show.
    Engine::Log::SetPlainConsoleEnabled(false);
    // Turns the plain lines back on however PlayBack is left, by an exception too.
    struct RestoreLog {
        ~RestoreLog() { Engine::Log::SetPlainConsoleEnabled(true); }
    } restoreLog;
    const Engine::CalendarDate day = Engine::CalendarDate::FromDayNumber(header.dayNumber);
    // Set before the scene loads, so anything that asks for the date while being built already
    // gets the recorded day. The day stays fixed for the whole playback.
    runtime.Service<Engine::Calendar>().SetSource([day] { return day; });
    Engine::Scene& scene = Scenes::LoadBattleScene(runtime, GameAssets::Shared());
    auto* dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>(true);
    auto* menus = scene.FindObjectOfType<Visual::BattleMenus>(true);
    if (!dispatcher || !menus) throw std::runtime_error("the battle scene has no level dispatcher");
    if (crowdThreads > 0) Engine::NavWorld::Current().Crowd().SetThreads(crowdThreads);

    bool created = false;
    std::optional<PlaybackResult> result;
    std::uint64_t frame = 0;
    dispatcher->OnLevelCreating.Add([&] {
        // Only the first level built gets the recorded state and place; a later one goes on from
        // where the game stands.
        if (created) return;
        created = true;
        Restore(header.randomAtCreate, "random_create");
        if (auto* factory = scene.FindObjectOfType<Core::LevelFactory>(true))
            factory->NextPosition = header.location;
    });
    // Frames between building and start may have drawn random numbers, so the state is set again
    // here.
    dispatcher->OnLevelStarting.Add([&] { Restore(header.randomAtStart, "random_start"); });
    dispatcher->OnLevelFinished.Add([&](bool victory) {
        // Only the first finish counts. `frame` is the loop's current one, and the hash is taken
        // inside the event, as in ReplayRecorder::Finish.
        if (!result)
            result = PlaybackResult{victory ? "victory" : "defeat", frame, EndStateHash(scene)};
    });

    // The menu stays up until the level starts in the same frame of the scene as it did when
    // recorded, so whatever counts time since the scene began stands where it stood.
    float dt = header.step;
    for (std::uint64_t i = 0; !menus->IsMainMenuShown() || i < header.sceneFrames; ++i) {
        // With 300 scene frames, a menu that opens early waits until i = 300; one still closed at
        // i = 900 ends the playback.
        if (i == header.sceneFrames + MENU_FRAMES)
            throw std::runtime_error("the main menu did not open");
        clock->AdvanceSeconds(dt);
        runtime.Frame(dt);
    }
    // The level starts in the input phase of its first frame, as a tap on the start control starts
    // it, so waits begun at the start count from that frame's time.
    bool startNow = true;
    runtime.AddPhaseHandler(Engine::FramePhase::Input, [&] {
        // The handler stays registered for later frames; the flag limits the start to the first.
        if (!startNow) return;
        startNow = false;
        menus->StartLevel();
        if (!dispatcher->IsLevelRunning()) throw std::runtime_error("the level did not start");
    });
    // The menu's frames moved the clock, so the recorded start time is set only now. Frame 0 runs
    // at exactly that time, since the loop advances the clock from frame 1 on.
    clock->SetSeconds(header.clockSeconds);

    // Both only move forward, so an entry left behind would block those after it. This relies on
    // frames that do not fall and on at most one timing for a frame, as ReplayRecorder::OnFrame
    // writes them.
    auto input = file.inputs.begin();
    auto timing = file.timings.begin();
    // A crash's replay stops at the crash's frame; others get a second more to end in.
    const bool crashed = file.end && file.end->outcome == "crash";
    // A crash at frame 500 plays frames 0 to 500; a recording cut there plays to 560 at most.
    const std::uint64_t last =
        crashed ? file.end->frame : (file.end ? file.end->frame : file.lastFrame) + GRACE_FRAMES;
    for (frame = 0; !result && frame <= last; ++frame) {
        if (frame > 0) {
            if (timing != file.timings.end() && timing->frame == frame) {
                // The new dt also holds for the frames after it, which advance the clock by it:
                // the rule by which ReplayRecorder predicts.
                dt = timing->dt;
                clock->SetSeconds(timing->clockSeconds);
                ++timing;
            } else {
                clock->AdvanceSeconds(dt);
            }
        }
        // Injected before the frame runs, since the recorder numbers an event with the frame that
        // applies it.
        for (; input != file.inputs.end() && input->frame == frame; ++input)
            Engine::Input::Inject(input->event);
        runtime.Frame(dt);
        if (runtime.QuitRequested()) break;
    }
    // When the frames run out, `frame` stands one past the last played: 501 after a `last` of 500,
    // so 500 is reported.
    if (!result)
        result = PlaybackResult{"unfinished", frame > 0 ? frame - 1 : 0, EndStateHash(scene)};
    return *result;
}

int RunReplay(const fs::path& path, bool force, std::ostream& out, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "korvane: cannot read the replay " << path.string() << '\n';
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ReplayFile file;
    try {
        file = ParseReplay(text.str(), path.string());
    } catch (const Engine::DataError& e) {
        err << "korvane: the replay cannot be played: " << e.what() << '\n';
        return 1;
    }
    if (const std::string differs = Differences(file.header); !differs.empty()) {
        if (!force) {
            err << "korvane: the replay " << path.string() << " is of another game: " << differs
                << " (--force plays it anyway)\n";
            return 1;
        }
        err << "korvane: warning: playing a replay of another game (" << differs
            << "): it may not end as recorded\n";
    }
    if (file.cutShort) err << "korvane: the replay's last line was cut short and is left out\n";
    PlaybackResult played;
    try {
        played = PlayBack(file);
    } catch (const Engine::DataError& e) {
        err << "korvane: the replay cannot be played: " << path.string() << ": " << e.what()
            << '\n';
        return 1;
    }
    out << "level " << file.header.level << ": " << played.outcome << " at frame " << played.frame
        << ", end state " << HashText(played.hash) << '\n';
    // Without a recorded end nothing can be confirmed, so this returns 3, as a difference does.
    if (!file.end) {
        out << "the recording has no end (cut at frame " << file.lastFrame
            << "): nothing to compare\n";
        return 3;
    }
    const bool same = played.outcome == file.end->outcome && played.frame == file.end->frame &&
                      played.hash == file.end->hash;
    // WriteCrash records 0 as the hash, and PlayBack never reports "crash", so getting to the
    // crash's frame without a finish is what counts.
    const bool crashSame = file.end->outcome == "crash" && played.outcome == "unfinished" &&
                           played.frame == file.end->frame;
    out << "recorded: " << file.end->outcome << " at frame " << file.end->frame << ", end state "
        << HashText(file.end->hash) << " -> "
        << (same        ? "match"
            : crashSame ? "reached the crash's frame"
                        : "DIFFERENT")
        << '\n';
    return same || crashSame ? 0 : 3;
}

}  // namespace Korvane::Replay
