// The game killed at random moments keeps what it had saved: the headless autoplay runs in a
// child process on one data directory and is killed (SIGKILL) again and again. Runs take turns
// at three kinds of kill point:
// - any frame: the parent kills the child a seeded number of frames in, wherever it is;
// - the result screen: the child kills itself a seeded number of frames after a level that pays
//   has ended, before or after its panel shows, and before the claim;
// - a purchase: the child kills itself at a seeded file change after an upgrade's or an
//   unlock's spend (between, or after, the writes of the preferences and of the unit file).
// After each kill every saved file still parses, the next run starts, and it starts with every
// level the killed run had finished. After a kill of the last two kinds, which land on a known
// state, nothing is lost: the next start has the reward the level owed and its streak step, and
// a purchase whole or not at all.
//
// KORVANE_KILL_RUNS=N makes the run longer (N kills); CI keeps the default few.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Autoplay/AutoplayRunner.h"
#include "game/Core/Catalogue/UnitDataArray.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/Shop/ShopScreen.h"
#include "support/TestRuntime.h"

using namespace Korvane;
using Core::Currencies;

namespace {

// What a run had after one whole frame: its frame saves had been written by then.
struct Progress {
    long frame = -1;
    int completed = 0;
    int lost = 0;
    int streak = 1;
    float money = 0.0f;
    float crystals = 0.0f;
    // What a finished level has earned and the window not yet paid, and the streak it is due.
    float owedMoney = 0.0f;
    float owedCrystals = 0.0f;
    int dueStreak = 1;
    // The unlocked units' levels summed, plus 1000 per unlocked unit.
    long units = 0;
};

enum class KillPoint { AnyFrame, ResultScreen, Purchase };

struct KillPlan {
    KillPoint point = KillPoint::AnyFrame;
    long afterFrames = 0;  // 0: never (the parent kills the child after its first frame)
    int delay = 0;         // ResultScreen: frames after the finish; Purchase: file changes
};

// The moment a child chose to die at.
enum class KillKind { BeforePanel = 1, OnPanel = 2, Upgrade = 3, Unlock = 4 };
struct KillNote {
    KillKind kind{};
    float spentMoney = 0.0f;
    float spentCrystals = 0.0f;
};

struct RunReport {
    std::vector<Progress> frames;
    std::optional<KillNote> note;
};

constexpr std::uint64_t CHILD_FRAME_LIMIT = 400000;       // a child left alone stops by itself
constexpr long SHORTEST_KILL = 600, LONGEST_KILL = 5400;  // frames, while levels are short
constexpr int PROGRESS_EVERY = 25;                        // kills between lines of a long run
// The panel shows a second after the end and the autoplay claims a second later.
constexpr int LONGEST_RESULT_WAIT = 115;
constexpr int MOST_PURCHASE_CHANGES = 5;  // file changes after the spend to kill at

void Send(int fd, const std::string& line) {
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(3);
}

// What the child watches of the game, found again when the scene is reloaded.
struct Watch {
    Engine::Ref<Core::LevelDispatcher> dispatcher;
    Engine::Ref<Core::PlayerWallet> wallet;
    Engine::Ref<Core::UnitsDataProvider> units;
    Engine::Ref<Visual::ShopScreen> shop;
    std::vector<Engine::Ref<Visual::ResultWindow>> windows;

    bool AnyWindowOpen() const {
        for (const auto& window : windows)
            if (window && window->IsOpen()) return true;
        return false;
    }
    long UnitsSignature() const {
        long signature = 0;
        if (units)
            for (const Core::UnitConfig* config : units->Configs())
                if (config->Data().IsOpened) signature += 1000 + config->Data().Level;
        return signature;
    }
};

// The child: the autoplay on `dataDir`, one progress line per frame on `fd`, and a kill line
// before it kills itself as `plan` says.
[[noreturn]] void RunChild(const std::filesystem::path& dataDir, std::uint64_t seed, int fd,
                           KillPlan plan) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Random::Seed(seed);
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime({clock, dataDir});
    Scenes::LoadBattleScene(runtime, GameAssets::Shared());
    const Core::RewardConfig& rewards = GameAssets::Shared().Rewards;
    Watch watch;
    std::optional<Autoplay::AutoplayPlayer> player;
    long frame = 0;
    Progress last;
    bool owing = false, wasOpen = false;
    long finishFrame = 0;
    // A level ended this frame (its counter may stand still at the top of its range).
    std::optional<bool> finished;
    // A purchase's spend arms the kill; the chosen file change after it fires it.
    std::optional<KillNote> purchase;
    int changes = 0;
    float seenMoney = 0.0f, seenCrystals = 0.0f;
    auto die = [&](const KillNote& note) {
        char line[96];
        std::snprintf(line, sizeof line, "K %d %.9g %.9g\n", static_cast<int>(note.kind),
                      note.spentMoney, note.spentCrystals);
        Send(fd, line);
        raise(SIGKILL);
        std::_Exit(4);
    };
    runtime.Data().SetChangeListener([&] {
        if (purchase && ++changes >= plan.delay) die(*purchase);
    });
    Engine::HeadlessOptions loop;
    loop.clock = clock.get();
    loop.frames = CHILD_FRAME_LIMIT;
    loop.beforeFrame = [&](std::uint64_t) {
        // The first defeat reloads the scene: everything watched is found again in the new one.
        if (!watch.dispatcher) {
            Engine::Scene& scene = *runtime.Scenes().ActiveScene();
            watch.dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>();
            watch.wallet = scene.FindObjectOfType<Core::PlayerWallet>();
            watch.units = scene.FindObjectOfType<Core::UnitsDataProvider>();
            watch.shop = scene.FindObjectOfType<Visual::ShopScreen>(true);
            watch.windows.clear();
            for (auto* window : scene.FindObjectsOfType<Visual::ResultWindow>(true))
                watch.windows.emplace_back(window);
            player.emplace(scene, seed);
            watch.dispatcher->OnLevelFinishedRegistered.Add(
                [&](bool isVictory) { finished = isVictory; });
            seenMoney = watch.wallet->Balance(Currencies::Soft);
            seenCrystals = watch.wallet->Balance(Currencies::Hard);
            watch.wallet->OnChanged.Add([&](Currencies) {
                const float money = watch.wallet->Balance(Currencies::Soft);
                const float crystals = watch.wallet->Balance(Currencies::Hard);
                // Money buys only upgrades; crystals in the shop buy units (elsewhere, bombs).
                const bool upgrade = money < seenMoney;
                const bool unlock = crystals < seenCrystals && watch.shop && watch.shop->IsOpen();
                if (plan.point == KillPoint::Purchase && frame >= plan.afterFrames && !purchase &&
                    (upgrade || unlock))
                    purchase = KillNote{upgrade ? KillKind::Upgrade : KillKind::Unlock,
                                        seenMoney - money, seenCrystals - crystals};
                seenMoney = money;
                seenCrystals = crystals;
            });
        }
        if (plan.point == KillPoint::ResultScreen && owing && frame - finishFrame >= plan.delay)
            die({wasOpen ? KillKind::OnPanel : KillKind::BeforePanel});
        player->BeforeFrame();
    };
    loop.afterFrame = [&] {
        // The state as saved: the scene may be gone with a reload this frame.
        const Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
        Progress p;
        p.frame = frame;
        p.completed = store.GetInt(Core::LevelDispatcher::TOTAL_COMPLETED_KEY, 0,
                                   Core::LevelDispatcher::TOTAL_LEVELS_RANGE);
        p.lost = store.GetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 0,
                              Core::LevelDispatcher::TOTAL_LEVELS_RANGE);
        p.streak =
            store.GetInt(Core::LevelDispatcher::LEVEL_KEY, 1, Core::LevelDispatcher::LEVEL_RANGE);
        p.money = store.GetFloat("Currency_Soft", 0.0f, Core::PlayerWallet::BALANCE_RANGE);
        p.crystals = store.GetFloat("Currency_Hard", 0.0f, Core::PlayerWallet::BALANCE_RANGE);
        p.units = watch.UnitsSignature();
        if (finished) {
            // A victory in tutorial mode (no level lost yet) pays nothing.
            const bool victory = *finished;
            finished.reset();
            owing = !victory || p.lost > 0;
            finishFrame = frame;
            const int level = p.completed + 1;
            last.owedMoney = victory ? rewards.GetWinReward(Currencies::Soft, level)
                                     : rewards.GetLoseReward(Currencies::Soft, level);
            last.owedCrystals = victory ? rewards.GetWinReward(Currencies::Hard, level)
                                        : rewards.GetLoseReward(Currencies::Hard, level);
            last.dueStreak =
                victory ? std::min(last.streak + 1, Core::LevelDispatcher::LEVEL_RANGE.max) : 1;
        }
        const bool open = watch.AnyWindowOpen();
        if (owing && wasOpen && !open) owing = false;  // claimed and left
        wasOpen = open;
        p.owedMoney = owing ? last.owedMoney : 0.0f;
        p.owedCrystals = owing ? last.owedCrystals : 0.0f;
        p.dueStreak = owing ? last.dueStreak : p.streak;
        last = p;
        char line[256];
        std::snprintf(line, sizeof line, "F %ld %d %d %d %.9g %.9g %.9g %.9g %d %ld\n", p.frame,
                      p.completed, p.lost, p.streak, p.money, p.crystals, p.owedMoney,
                      p.owedCrystals, p.dueStreak, p.units);
        Send(fd, line);
        ++frame;
        return true;
    };
    Engine::HeadlessPlatform::Run(runtime, loop);
    std::_Exit(0);
}

// Starts a child; the parent kills it once it has reported `plan.afterFrames` frames when the
// plan is for any frame (at once when that is 0), else the child kills itself. Returns every
// line it wrote.
RunReport RunAndKill(const std::filesystem::path& dataDir, std::uint64_t seed, KillPlan plan) {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RunChild(dataDir, seed, fds[1], plan);
    }
    close(fds[1]);
    RunReport report;
    FILE* in = fdopen(fds[0], "r");
    char text[256];
    bool killed = false;
    const bool parentKills = plan.point == KillPoint::AnyFrame;
    while (std::fgets(text, sizeof text, in)) {
        Progress p;
        int kind = 0;
        KillNote note;
        if (std::sscanf(text, "F %ld %d %d %d %f %f %f %f %d %ld", &p.frame, &p.completed, &p.lost,
                        &p.streak, &p.money, &p.crystals, &p.owedMoney, &p.owedCrystals,
                        &p.dueStreak, &p.units) == 10) {
            report.frames.push_back(p);
        } else if (std::sscanf(text, "K %d %f %f", &kind, &note.spentMoney, &note.spentCrystals) ==
                   3) {
            note.kind = static_cast<KillKind>(kind);
            report.note = note;
        }
        if (parentKills && !killed && p.frame + 1 >= plan.afterFrames) {
            kill(child, SIGKILL);  // lands somewhere in the frames that follow
            killed = true;
        }
    }
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself, status " << status;
    return report;
}

bool Same(float a, float b) {
    return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b));
}

// What a kill at a known state must leave: the next start has the owed reward paid and the
// streak step made, and a purchase the kill interrupted whole or not at all. Returns whether the
// purchase was kept.
bool ExpectNothingLost(const Progress& before, const std::optional<KillNote>& note,
                       const Progress& next) {
    EXPECT_EQ(next.completed, before.completed);
    EXPECT_EQ(next.lost, before.lost);
    EXPECT_EQ(next.streak, before.dueStreak) << "the streak step was lost";
    const bool nothing = Same(next.money, before.money + before.owedMoney) &&
                         Same(next.crystals, before.crystals + before.owedCrystals) &&
                         next.units == before.units;
    if (!note || (note->kind != KillKind::Upgrade && note->kind != KillKind::Unlock)) {
        EXPECT_TRUE(nothing) << "money " << next.money << ", crystals " << next.crystals
                             << " at the start after the kill; " << before.money << " + "
                             << before.owedMoney << " owed and " << before.crystals << " + "
                             << before.owedCrystals << " owed before it";
        return false;
    }
    const bool whole = Same(next.money, before.money - note->spentMoney) &&
                       Same(next.crystals, before.crystals - note->spentCrystals) &&
                       next.units > before.units;
    EXPECT_TRUE(nothing || whole) << "half a purchase: money " << before.money << " -> "
                                  << next.money << " (price " << note->spentMoney << "), crystals "
                                  << before.crystals << " -> " << next.crystals << " (price "
                                  << note->spentCrystals << "), units " << before.units << " -> "
                                  << next.units;
    return whole;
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
    // A kill at a known state, checked against the next start.
    std::optional<std::pair<Progress, std::optional<KillNote>>> known;
    int levelsFinishedInKilledRuns = 0;
    int kills[5] = {};  // by KillKind
    int purchasesKept = 0;
    // Levels get longer as the game goes on; kills keep landing inside and after whole levels
    // because their latest moment follows the longest level seen (or run without one ending).
    long longestLevel = 0;
    auto checkStart = [&](const std::vector<Progress>& frames, int run) {
        // The run starts from what the killed one had saved.
        EXPECT_GE(frames.front().completed, saved.completed) << "run " << run;
        EXPECT_GE(frames.front().lost, saved.lost) << "run " << run;
        if (known) {
            SCOPED_TRACE("the start after a kill of kind " +
                         std::to_string(known->second ? static_cast<int>(known->second->kind) : 0) +
                         ", run " + std::to_string(run));
            purchasesKept += ExpectNothingLost(known->first, known->second, frames.front());
        }
    };
    const int runs = KillRuns();
    for (int run = 0; run < runs; ++run) {
        const long latest = std::min(std::max(LONGEST_KILL, 2 * longestLevel),
                                     static_cast<long>(CHILD_FRAME_LIMIT / 2));
        KillPlan plan;
        plan.point = static_cast<KillPoint>(run % 3);
        plan.afterFrames = random.Next(static_cast<int>(SHORTEST_KILL), static_cast<int>(latest));
        plan.delay = plan.point == KillPoint::ResultScreen ? random.Next(1, LONGEST_RESULT_WAIT)
                                                           : random.Next(1, MOST_PURCHASE_CHANGES);
        RunReport report = RunAndKill(dir.Path(), 7 + run, plan);
        const std::vector<Progress>& frames = report.frames;
        ASSERT_FALSE(frames.empty()) << "run " << run << " did not start";
        checkStart(frames, run);
        // A kill from outside may cut the last frame reported short; the one before it ended.
        // A child that killed itself did so between frames or inside the frame after its last.
        const bool parentKilled = plan.point == KillPoint::AnyFrame;
        const Progress& whole =
            parentKilled && frames.size() > 1 ? frames[frames.size() - 2] : frames.back();
        if (!parentKilled) {
            EXPECT_TRUE(report.note.has_value()) << "run " << run << " did not kill itself";
            if (report.note) ++kills[static_cast<int>(report.note->kind)];
        }
        known.reset();
        if (!parentKilled && report.note) known.emplace(whole, report.note);
        levelsFinishedInKilledRuns +=
            whole.completed + whole.lost - frames.front().completed - frames.front().lost;
        long levelStart = 0;
        for (std::size_t i = 1; i < frames.size(); ++i)
            if (frames[i].completed + frames[i].lost !=
                frames[i - 1].completed + frames[i - 1].lost) {
                longestLevel = std::max(longestLevel, frames[i].frame - levelStart);
                levelStart = frames[i].frame;
            }
        longestLevel = std::max(longestLevel, frames.back().frame - levelStart);
        saved = whole;
        ExpectFilesParse(dir.Path());
        if ((run + 1) % PROGRESS_EVERY == 0) {
            std::printf(
                "[kill test] %d kills: %d levels finished in killed runs, %d won and %d lost "
                "saved, longest level %ld frames; %d on the result screen, %d during purchases "
                "(%d kept whole)\n",
                run + 1, levelsFinishedInKilledRuns, saved.completed, saved.lost, longestLevel,
                kills[1] + kills[2], kills[3] + kills[4], purchasesKept);
            std::fflush(stdout);
        }
    }
    RunReport next = RunAndKill(dir.Path(), 1, KillPlan{});
    ASSERT_FALSE(next.frames.empty());
    checkStart(next.frames, runs);
    // Kills must have come after finished levels, or the test shows nothing.
    EXPECT_GT(levelsFinishedInKilledRuns, 0);
    const int onResultScreen = kills[1] + kills[2];
    const int inPurchases = kills[3] + kills[4];
    if (runs >= 3) {
        EXPECT_GT(onResultScreen, 0);
        EXPECT_GT(inPurchases, 0);
    }
    std::printf(
        "[kill test] %d kills, %d levels finished in killed runs, %d won and %d lost saved, "
        "longest level %ld frames; %d on the result screen (%d before the panel, %d on it), %d "
        "during purchases (%d upgrades, %d unlocks; %d loaded whole, the rest not made)\n",
        runs, levelsFinishedInKilledRuns, next.frames.front().completed, next.frames.front().lost,
        longestLevel, onResultScreen, kills[1], kills[2], inPurchases, kills[3], kills[4],
        purchasesKept);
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
    for (int run = 0; run < KillRuns(); ++run) {
        KillPlan plan;
        plan.afterFrames =
            random.Next(static_cast<int>(SHORTEST_KILL), static_cast<int>(LONGEST_KILL));
        RunAndKill(dir.Path(), 11 + run, plan);
    }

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
