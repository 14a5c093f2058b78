// The game killed at random moments keeps what it had saved: the headless autoplay runs in a
// child process on one data directory and is killed (SIGKILL) a seeded number of frames in, again
// and again. After each kill every saved file still parses, the next run starts, and it starts
// with every level the killed run had finished before its last completed frame.
//
// KORVANE_KILL_RUNS=N makes the run longer (N kills); CI keeps the default few.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Autoplay/AutoplayRunner.h"
#include "game/Core/Catalogue/UnitDataArray.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "support/TestRuntime.h"

using namespace Korvane;

namespace {

// What a run had after one whole frame: its frame saves had been written by then.
struct Progress {
    long frame = -1;
    int completed = 0;
    int lost = 0;
};

constexpr std::uint64_t CHILD_FRAME_LIMIT = 400000;       // a child left alone stops by itself
constexpr long SHORTEST_KILL = 600, LONGEST_KILL = 5400;  // frames, while levels are short
constexpr int PROGRESS_EVERY = 25;                        // kills between lines of a long run

// The child: the autoplay on `dataDir`, one progress line per frame on `fd`.
[[noreturn]] void RunChild(const std::filesystem::path& dataDir, std::uint64_t seed, int fd) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Random::Seed(seed);
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime({clock, dataDir});
    Scenes::LoadBattleScene(runtime, GameAssets::Shared());
    // The first defeat reloads the scene: the player is made again for the new one.
    Engine::Ref<Core::LevelDispatcher> dispatcher;
    std::optional<Autoplay::AutoplayPlayer> player;
    Engine::HeadlessOptions loop;
    loop.clock = clock.get();
    loop.frames = CHILD_FRAME_LIMIT;
    loop.beforeFrame = [&](std::uint64_t) {
        if (!dispatcher) {
            Engine::Scene& scene = *runtime.Scenes().ActiveScene();
            dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>();
            player.emplace(scene, seed);
        }
        player->BeforeFrame();
    };
    long frame = 0;
    loop.afterFrame = [&] {
        // The counters as saved: the dispatcher may be gone with a scene reloaded this frame.
        const Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
        char line[64];
        int n = std::snprintf(line, sizeof line, "%ld %d %d\n", frame++,
                              store.GetInt(Core::LevelDispatcher::TOTAL_COMPLETED_KEY, 0,
                                           Core::LevelDispatcher::TOTAL_LEVELS_RANGE),
                              store.GetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 0,
                                           Core::LevelDispatcher::TOTAL_LEVELS_RANGE));
        if (write(fd, line, static_cast<std::size_t>(n)) != n) std::_Exit(3);
        return true;
    };
    Engine::HeadlessPlatform::Run(runtime, loop);
    std::_Exit(0);
}

// Starts a child and kills it once it has reported `killAfterFrames` frames (0: never); returns
// every progress line it wrote.
std::vector<Progress> RunAndKill(const std::filesystem::path& dataDir, std::uint64_t seed,
                                 long killAfterFrames) {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RunChild(dataDir, seed, fds[1]);
    }
    close(fds[1]);
    std::vector<Progress> reports;
    FILE* in = fdopen(fds[0], "r");
    Progress p;
    bool killed = false;
    while (std::fscanf(in, "%ld %d %d", &p.frame, &p.completed, &p.lost) == 3) {
        reports.push_back(p);
        if (!killed && killAfterFrames > 0 && p.frame + 1 >= killAfterFrames) {
            kill(child, SIGKILL);  // lands somewhere in the frames that follow
            killed = true;
        }
        if (killAfterFrames == 0) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself, status " << status;
    return reports;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file the game keeps in the data directory parses as what it is.
void ExpectFilesParse(const std::filesystem::path& dataDir) {
    const std::filesystem::path preferences = dataDir / Engine::KeyValueStore::kFileName;
    if (std::filesystem::exists(preferences)) {
        EXPECT_NO_THROW(Engine::KeyValueStore::Parse(ReadAll(preferences)));
    }
    const std::filesystem::path units = dataDir / "UnitsData.json";
    if (std::filesystem::exists(units)) {
        EXPECT_NO_THROW(Core::UnitDataArray::Read(
            Core::ConfigReader::FromText(ReadAll(units), "UnitsData.json").Root()));
    }
}

int KillRuns() {
    const char* text = std::getenv("KORVANE_KILL_RUNS");
    return text ? std::max(1, std::atoi(text)) : 3;
}

}  // namespace

TEST(KillTest, AKilledGameKeepsEveryLevelItHadSavedAndStartsAgain) {
    GameAssets::Shared();  // loaded once, before any child
    Testing::TempDir dir;
    Engine::SeededRandom random(20261223);
    Progress saved;  // the least the data directory must hold
    int levelsFinishedInKilledRuns = 0;
    // Levels get longer as the game goes on; kills keep landing inside and after whole levels
    // because their latest moment follows the longest level seen (or run without one ending).
    long longestLevel = 0;
    const int runs = KillRuns();
    for (int run = 0; run < runs; ++run) {
        const long latest = std::min(std::max(LONGEST_KILL, 2 * longestLevel),
                                     static_cast<long>(CHILD_FRAME_LIMIT / 2));
        const long killAfter =
            random.Next(static_cast<int>(SHORTEST_KILL), static_cast<int>(latest));
        std::vector<Progress> reports = RunAndKill(dir.Path(), 7 + run, killAfter);
        ASSERT_FALSE(reports.empty()) << "run " << run << " did not start";
        // The run starts from what the killed one had saved.
        EXPECT_GE(reports.front().completed, saved.completed) << "run " << run;
        EXPECT_GE(reports.front().lost, saved.lost) << "run " << run;
        // The last frame reported may have been cut short by the kill; the one before it ended.
        const Progress& whole = reports.size() > 1 ? reports[reports.size() - 2] : reports.front();
        levelsFinishedInKilledRuns +=
            whole.completed + whole.lost - reports.front().completed - reports.front().lost;
        long levelStart = 0;
        for (std::size_t i = 1; i < reports.size(); ++i)
            if (reports[i].completed + reports[i].lost !=
                reports[i - 1].completed + reports[i - 1].lost) {
                longestLevel = std::max(longestLevel, reports[i].frame - levelStart);
                levelStart = reports[i].frame;
            }
        longestLevel = std::max(longestLevel, reports.back().frame - levelStart);
        saved = whole;
        ExpectFilesParse(dir.Path());
        if ((run + 1) % PROGRESS_EVERY == 0)
            std::printf(
                "[kill test] %d kills: %d levels finished in killed runs, %d won and %d "
                "lost saved, longest level %ld frames\n",
                run + 1, levelsFinishedInKilledRuns, saved.completed, saved.lost, longestLevel);
    }
    std::vector<Progress> next = RunAndKill(dir.Path(), 1, 0);
    ASSERT_FALSE(next.empty());
    EXPECT_GE(next.front().completed, saved.completed);
    EXPECT_GE(next.front().lost, saved.lost);
    // Kills must have come after finished levels, or the test shows nothing.
    EXPECT_GT(levelsFinishedInKilledRuns, 0);
    std::printf(
        "[kill test] %d kills, %d levels finished in killed runs, %d won and %d lost saved, "
        "longest level %ld frames\n",
        runs, levelsFinishedInKilledRuns, next.front().completed, next.front().lost, longestLevel);
}

// What kills leave behind is cleared by the next run that holds the profile: after kill cycles
// (and leftovers of the game's temporary names planted as a kill inside a save leaves them, so
// the check never rests on where the kills happened to land) one clean autoplay run leaves no
// `*.tmp` or `*.link` in the profile, and keeps every file that is not one.
TEST(KillTest, NoTemporaryFileOutlivesTheNextCleanRun) {
    GameAssets::Shared();
    Testing::TempDir dir;
    const char* planted[] = {"preferences.json.tmp", "preferences.json.bak.link",
                             "UnitsData.json.tmp", "UnitsData.json.bak.link"};
    for (const char* name : planted)
        std::ofstream(dir.Path() / name) << "{\"cut";
    std::ofstream(dir.Path() / "notes.txt") << "not the game's";
    Engine::SeededRandom random(20270104);
    for (int run = 0; run < KillRuns(); ++run)
        RunAndKill(dir.Path(), 11 + run,
                   random.Next(static_cast<int>(SHORTEST_KILL), static_cast<int>(LONGEST_KILL)));

    Autoplay::AutoplayOptions clean;
    clean.levels = 1;
    clean.maxFrames = 120;
    clean.dataDirectory = dir.Path();
    std::ostringstream report;
    EXPECT_TRUE(Autoplay::RunAutoplay(clean, report).saveFailure.empty()) << report.str();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp") || name.ends_with(".link")) left.push_back(name);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " left, the first " << left.front();
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "notes.txt"));
    ExpectFilesParse(dir.Path());
}
