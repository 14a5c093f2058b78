/*
 * Records levels in a temporary profile, plays the files back and requires the run to end where
 * the recording did. PlayByHand drives a level with injected input on a manual clock and can throw
 * partway, which is how CrashedReplay gets a short file for the truncation and build tests. The
 * crash tests find their file through LastCrashNote, read after the exception has left the
 * runtime. The remaining ReplayFile tests work on the text format alone, with headers and lines
 * made in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <utility>

#include "engine/core/Calendar.h"
#include "engine/core/Clock.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Autoplay/AutoplayRunner.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Replay/ReplayFile.h"
#include "game/Replay/ReplayPlayer.h"
#include "game/Replay/ReplayRecorder.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "support/TestRuntime.h"

using namespace Korvane;
namespace fs = std::filesystem;

namespace {

constexpr float STEP = 1.0f / 60.0f;

// Binary mode keeps offsets in the text equal to offsets in the file. A file that cannot be opened
// comes back as empty text, which the parser refuses as not a replay.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Replay::ReplayFile Load(const fs::path& path) {
    return Replay::ParseReplay(ReadText(path), path.string());
}

// A level played by a scripted hand on a profile past its tutorial: a held finger dragged over
// the field, taps over the whole screen (the selection bar, the bomb and whatever popup opens),
// a mouse click. Returns the level's replay file. With `throwAtFrame`, an exception leaves the
// game that many frames into the level.
fs::path PlayByHand(const fs::path& profile, int throwAtFrame = -1) {
    // Seeded before the runtime is built, so whatever is drawn while the scene loads repeats from
    // run to run. The recorder is told the same number separately.
    Engine::Random::Seed(11);
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime({clock, profile});
    auto& recorder = runtime.Service<Replay::ReplayRecorder>();
    recorder.SetSeed(11);
    // Past the tutorial, with crystals for the bomb.
    Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 1);
    Engine::KeyValueStore::Current().SetFloat("Currency_Hard", 500.0f);
    // Today's gift was claimed: it would cover the menu that Start is pressed on.
    Engine::KeyValueStore::Current().SetInt(
        Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY,
        runtime.Service<Engine::Calendar>().Today().DayOfYear());
    Engine::Scene& scene = Scenes::LoadBattleScene(runtime, GameAssets::Shared());
    auto* menus = scene.FindObjectOfType<Visual::BattleMenus>(true);
    auto* dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>(true);
    auto frame = [&] {
        // The clock moves first and by the same step, so code that reads the time agrees with code
        // that uses the frame's delta.
        clock->AdvanceSeconds(STEP);
        runtime.Frame(STEP);
    };
    for (int i = 0; i < 200 && !menus->IsMainMenuShown(); ++i)
        frame();
    // Started in the input phase, as a tap on the start control starts it.
    bool start = true;
    runtime.AddPhaseHandler(Engine::FramePhase::Input, [&] {
        // std::exchange returns true once and leaves false behind, so the handler starts the level
        // a single time although later frames call it too.
        if (std::exchange(start, false)) menus->StartLevel();
    });
    frame();
    using Engine::Input;
    for (int i = 0; i < 40000 && dispatcher->IsLevelRunning(); ++i) {
        // Thrown before this frame's input and step: with 400, the loop has completed frames 0 to
        // 399. The default of -1 never equals i.
        if (i == throwAtFrame) throw std::runtime_error("thrown in the middle of a level");
        // Finger 1 goes down at x 270 on frame 30, slides one unit a frame to 329 on frame 89 and
        // lifts at 330 on frame 90, well before finger 2 starts tapping at 120.
        if (i == 30) Input::InjectTouchBegan(1, {270.0f, 560.0f});
        if (i > 30 && i < 90)
            Input::InjectTouchMoved(1, {270.0f + static_cast<float>(i - 30), 560.0f});
        if (i == 90) Input::InjectTouchEnded(1, {330.0f, 560.0f});
        // A tap every 40 frames, sweeping the screen in a 6 x 10 grid.
        const int n = (i / 40) % 60;
        // Column is n % 6, row is n / 6. At i = 120, n is 3 and the tap lands at (315, 48); at i =
        // 2360, n is 59 and it lands at (495, 912), after which n wraps to 0.
        const glm::vec2 point{45.0f + 90.0f * static_cast<float>(n % 6),
                              48.0f + 96.0f * static_cast<float>(n / 6)};
        if (i >= 120 && i % 40 == 0) Input::InjectTouchBegan(2, point);
        if (i >= 120 && i % 40 == 2) Input::InjectTouchEnded(2, point);
        if (i == 700) {
            Input::InjectMousePosition({200.0f, 420.0f});
            Input::InjectMouseButton(0, true);
        }
        if (i == 702) Input::InjectMouseButton(0, false);
        frame();
    }
    return recorder.File();
}

// The replay a level left when an exception ended it `frames` into the level.
fs::path CrashedReplay(const fs::path& profile, int frames) {
    try {
        PlayByHand(profile, frames);
    } catch (const std::runtime_error&) {
    }
    const std::string note = Replay::ReplayRecorder::LastCrashNote().string();
    // The note's name is the replay's path with ".crash.txt" added, so "x.replay.crash.txt" gives
    // back "x.replay".
    return note.substr(0, note.size() - std::string(".crash.txt").size());
}

// With the crowd on each of `threads` (0: its default).
void ExpectPlaysBackAsRecorded(const fs::path& file, std::initializer_list<int> threads = {0}) {
    const Replay::ReplayFile recorded = Load(file);
    // The end is dereferenced below, so it has to exist. A failed ASSERT leaves only this helper;
    // the calling test goes on.
    ASSERT_TRUE(recorded.end) << file;
    for (int thread : threads) {
        const Replay::PlaybackResult played = Replay::PlayBack(recorded, thread);
        EXPECT_EQ(played.outcome, recorded.end->outcome) << thread << " threads";
        EXPECT_EQ(played.frame, recorded.end->frame) << thread << " threads";
        EXPECT_EQ(Replay::HashText(played.hash), Replay::HashText(recorded.end->hash))
            << thread << " threads";
    }
}

}  // namespace

TEST(Replay, AnAutoplayedLevelPlaysBackToTheSameEnd) {
    Testing::TempDir dir;
    Testing::QuietConsole quiet;
    Autoplay::AutoplayOptions options;
    options.levels = 1;
    options.seed = 3;
    options.fresh = true;
    options.json = true;
    options.dataDirectory = dir.Path();
    std::ostringstream out, text;
    Autoplay::AutoplaySummary summary = Autoplay::RunAutoplay(options, out, text);
    ASSERT_EQ(summary.levels.size(), 1u);
    // The --json line names the level's file in the profile's replays/ folder.
    const fs::path file = summary.levels[0].replay;
    EXPECT_EQ(file.parent_path(), dir.Path() / "replays");
    EXPECT_NE(out.str().find("\"replay\":\"" + file.string() + "\""), std::string::npos);
    const Replay::ReplayFile recorded = Load(file);
    EXPECT_EQ(recorded.header.level, 1);
    EXPECT_GT(recorded.inputs.size(), 20u);  // the guided level's taps and holds
    EXPECT_EQ(recorded.end->outcome, summary.levels[0].victory ? "victory" : "defeat");
    ExpectPlaysBackAsRecorded(file);
    // The command's answer: the same end, status 0.
    std::ostringstream said, errors;
    EXPECT_EQ(Replay::RunReplay(file, false, said, errors), 0) << said.str() << errors.str();
    EXPECT_NE(said.str().find("-> match"), std::string::npos) << said.str();
}

TEST(Replay, AHandDrivenLevelPlaysBackToTheSameEnd) {
    Testing::TempDir dir;
    Testing::QuietConsole quiet;
    const fs::path file = PlayByHand(dir.Path());
    const Replay::ReplayFile recorded = Load(file);
    ASSERT_TRUE(recorded.end);
    EXPECT_GT(recorded.inputs.size(), 50u);
    // One crowd thread and four must reach the same hash: the result may not depend on how the
    // work is divided.
    ExpectPlaysBackAsRecorded(file, {1, 4});
}

TEST(Replay, AnExceptionInALevelLeavesAReplayThatPlaysToItsFrame) {
    Testing::TempDir dir;
    Testing::QuietConsole quiet;
    EXPECT_THROW(PlayByHand(dir.Path(), 400), std::runtime_error);
    const fs::path note = Replay::ReplayRecorder::LastCrashNote();
    ASSERT_FALSE(note.empty());
    const std::string noteText = ReadText(note);
    EXPECT_NE(noteText.find("build: "), std::string::npos);
    EXPECT_NE(noteText.find("last log lines:"), std::string::npos);
    std::string name = note.string();
    const fs::path file = name.substr(0, name.size() - std::string(".crash.txt").size());
    const Replay::ReplayFile recorded = Load(file);
    ASSERT_TRUE(recorded.end);
    EXPECT_EQ(recorded.end->outcome, "crash");
    // Playback meets no exception. It runs out of recording instead, so its outcome is
    // "unfinished" where the file says "crash"; reaching the same frame is the match, and
    // RunReplay answers 0 for it.
    const Replay::PlaybackResult played = Replay::PlayBack(recorded);
    EXPECT_EQ(played.outcome, "unfinished");
    EXPECT_EQ(played.frame, recorded.end->frame);
    std::ostringstream said, errors;
    EXPECT_EQ(Replay::RunReplay(file, false, said, errors), 0) << said.str() << errors.str();
}

TEST(Replay, KeepsTheNewestFiftyFiles) {
    Testing::TempDir dir;
    Testing::QuietConsole quiet;
    fs::create_directories(dir.Path() / "replays");
    // Placeholders take the numbers 1 to 60 and the level recorded below becomes 61. Keeping 50 of
    // those 61 drops 1 to 11, so 12 is the oldest left.
    for (int n = 1; n <= 60; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "%06d-level-1.replay", n);
        std::ofstream(dir.Path() / "replays" / name) << "old";
    }
    EXPECT_THROW(PlayByHand(dir.Path(), 10), std::runtime_error);
    std::vector<std::string> kept;
    // The crash note ends in .txt, so the extension check leaves it out of the count.
    for (const auto& entry : fs::directory_iterator(dir.Path() / "replays"))
        if (entry.path().extension() == ".replay") kept.push_back(entry.path().filename().string());
    // Directory order is unspecified; with zero-padded numbers, name order is number order.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 50u);
    EXPECT_EQ(kept.front(), "000012-level-1.replay");
    EXPECT_EQ(kept.back(), "000061-level-1.replay");
}

TEST(ReplayFile, ReadsBackWhatItWrites) {
    Replay::ReplayHeader header;
    header.build = "abc debug";
    header.data = "0123456789abcdef";
    header.seed = 7;
    header.level = 12;
    header.streak = 3;
    header.step = 1.0f / 60.0f;
    // Compared exactly below, so the writer has to keep a double's full precision.
    header.clockSeconds = 12.345678901234567;
    header.dayNumber = 20000;
    header.randomAtCreate = header.randomAtStart = Engine::Random::State();
    header.sceneFrames = 99;
    header.builtFrames = 42;
    header.location = {1.5f, 0.0f, -44.25f};
    // Text with quotes and a backslash sequence of its own must be escaped inside the header's
    // JSON and come back unchanged.
    header.profile["preferences.json"] = "{\"a\": \"line\\nbreak\"}";
    std::string text = Replay::FormatHeader(header);
    text += Replay::FormatInput({3, {Engine::Input::Kind::Began, 2, {0.1f, 959.9f}}});
    // This timing line stands between two input lines, yet the parser puts it in its own list, so
    // inputs[1] is the MouseUp.
    text += Replay::FormatTiming({4, 0.0333333351f, 12.4});
    text += Replay::FormatInput({4, {Engine::Input::Kind::MouseUp, 0, {}}});
    text += Replay::FormatEnd({9, "victory", 0xfedcba9876543210ull});
    const Replay::ReplayFile file = Replay::ParseReplay(text, "r.replay");
    EXPECT_EQ(file.header.clockSeconds, header.clockSeconds);
    EXPECT_EQ(file.header.location, header.location);
    EXPECT_EQ(file.header.profile, header.profile);
    ASSERT_EQ(file.inputs.size(), 2u);
    EXPECT_EQ(file.inputs[0].event.position, glm::vec2(0.1f, 959.9f));
    EXPECT_EQ(file.inputs[1].event.kind, Engine::Input::Kind::MouseUp);
    ASSERT_EQ(file.timings.size(), 1u);
    EXPECT_EQ(file.timings[0].dt, 0.0333333351f);
    ASSERT_TRUE(file.end);
    EXPECT_EQ(file.end->hash, 0xfedcba9876543210ull);
    // Formatting both headers again compares the fields not checked one by one, such as the seed
    // and the random states.
    EXPECT_EQ(Replay::FormatHeader(file.header), Replay::FormatHeader(header));
}

TEST(ReplayFile, RefusesDamageNamingTheLineAndField) {
    Replay::ReplayHeader header;
    header.level = header.streak = 1;
    header.step = 1.0f / 60.0f;
    header.randomAtCreate = header.randomAtStart = "1 2 3";
    const std::string start = Replay::FormatHeader(header);
    const std::string firstLine = std::string(Replay::REPLAY_MAGIC) + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "not a replay"},
        {"korvane replay 2\n", "not a replay"},
        {firstLine, "the level's start is missing"},
        {firstLine + "{\"build\": \n", "not JSON"},
        {firstLine + "[1]\n", "not an object"},
        {firstLine + "{\"build\":\"x\"}\n", "data: missing"},
        {start + "5 q 0 1 2\n", "r:3: kind"},
        {start + "5 b 0 1\n", "r:3: y: not valid: missing"},
        {start + "5 b 0 1 nan\n", "y: not valid"},
        {start + "5 b 0 1 2 3\n", "end of line"},
        {start + "5 b 0 1 2\n4 b 0 1 2\n", "r:4: frame"},
        {start + "-1 b 0 1 2\n", "frame: not valid"},
        {start + "5 t 0 1\n", "dt: not valid"},
        {start + "5 end victory 12\n", "hash"},
        {start + "5 end draw 0123456789abcdef\n", "outcome"},
        {start + "5 end victory 0123456789abcdef\n6 b 0 1 2\n", "after the level's end"},
    };
    for (const auto& [text, message] : cases) {
        try {
            Replay::ParseReplay(text, "r");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const Engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << e.what() << " (expected " << message << ")";
        }
    }
}

TEST(ReplayFile, ACutFileIsReadUpToItsLastWholeLineOrRefused) {
    Testing::TempDir dir;
    Testing::QuietConsole quiet;
    const std::string text = ReadText(CrashedReplay(dir.Path(), 300));
    const std::size_t headerEnd = text.find('\n', text.find('\n') + 1) + 1;
    // Every offset is tried through the header and 64 bytes beyond it, where refusal turns into
    // acceptance; after that, steps of 7 still land at varied places within the lines.
    for (std::size_t cut = 0; cut < text.size(); cut += cut < headerEnd + 64 ? 1 : 7) {
        try {
            // One byte before headerEnd the header lacks its newline and must be refused; from
            // headerEnd on, the text must be read. A cut inside a later line is reported by
            // cutShort.
            const Replay::ReplayFile file = Replay::ParseReplay(text.substr(0, cut), "r");
            EXPECT_GE(cut, headerEnd) << cut;
            EXPECT_EQ(file.cutShort, text[cut - 1] != '\n') << cut;
        } catch (const Engine::DataError&) {
            EXPECT_LT(cut, headerEnd) << "a cut after the start refused at " << cut;
        }
    }
    // Played back, a damaged random state is refused, never half-played.
    std::string damaged = text;
    // The key searched for is 16 characters long, so the three replaced ones begin the value and
    // the JSON itself stays well formed.
    damaged.replace(damaged.find("\"random_start\":\"") + 16, 3, "xyz");
    const fs::path path = dir.Path() / "damaged.replay";
    std::ofstream(path, std::ios::binary) << damaged;
    std::ostringstream said, errors;
    EXPECT_EQ(Replay::RunReplay(path, false, said, errors), 1);
    EXPECT_NE(errors.str().find("random state"), std::string::npos) << errors.str();
}

TEST(ReplayFile, AnotherBuildOrDataIsRefusedUnlessForced) {
    Testing::TempDir dir;
    Testing::QuietConsole quiet;
    std::string text = ReadText(CrashedReplay(dir.Path(), 120));
    // Nine characters of key and opening quote lead to the build's text, which is replaced up to
    // its closing quote.
    const auto at = text.find("\"build\":\"") + 9;
    text.replace(at, text.find('"', at) - at, "0000000 other");
    const fs::path path = dir.Path() / "other.replay";
    std::ofstream(path, std::ios::binary) << text;
    std::ostringstream said, errors;
    EXPECT_EQ(Replay::RunReplay(path, false, said, errors), 1);
    EXPECT_NE(errors.str().find("build recorded 0000000 other, here "), std::string::npos)
        << errors.str();
    std::ostringstream forcedSaid, forcedErrors;
    // Forced, the same file plays to a match, since only its build text was altered. The
    // difference is still reported, as a warning.
    EXPECT_EQ(Replay::RunReplay(path, true, forcedSaid, forcedErrors), 0) << forcedSaid.str();
    EXPECT_NE(forcedErrors.str().find("warning"), std::string::npos);
}
