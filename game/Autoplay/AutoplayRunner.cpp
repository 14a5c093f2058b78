/*
 * Plays levels without a display on simulated time and turns what happens in the scene into level
 * reports and a summary. RunAutoplay prepares the profile, the runtime and the scene, then steps
 * frames in which an AutoplayPlayer gives the input. Handlers added by `bind` fill `current` while
 * a level runs; its end copies it to `finished`, and `closeReport` completes and prints that copy
 * at the next level's start or after the loop. The handlers work on RunAutoplay's local variables,
 * so they have a meaning only while that function runs. The helpers before it only format text and
 * look up prices.
 */
#include "game/Autoplay/AutoplayRunner.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runtime.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Core/Tutorial/TutorialBomb.h"
#include "game/Core/Tutorial/TutorialUpgrade.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Launch/Profile.h"
#include "game/Misc/AbbrevationUtility.h"
#include "game/Replay/ReplayRecorder.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"

namespace Korvane::Autoplay {
namespace {

// The loop gets this as its fixed dt, so game time depends on the number of frames and not on the
// machine's speed: a `maxFrames` of 3600 covers 60 game seconds.
constexpr float FRAME_STEP = 1.0f / 60.0f;
// Game seconds the run waits after its last level for the result window and the shopping after
// it before it ends without them.
constexpr double SETTLE_TIMEOUT = 120.0;

std::string Amount(float value) {
    return Misc::AbbrevationUtility::AbbreviateNumber(value);
}

// The fixed part goes through a buffer that snprintf cuts at 319 characters; tutorials and bombs
// can be any number, so they are appended to the string instead. The buffer can be reused for the
// bombs because its first text has already been copied to `line`.
std::string Line(const LevelReport& r) {
    char buffer[320];
    std::snprintf(buffer, sizeof buffer,
                  "Level %d | %s / %s | %s | %.1f s | %d placed | %d killed | money %s | "
                  "crystals %s | %d bought",
                  r.levelNumber, r.world.c_str(), r.location.c_str(),
                  r.victory ? "victory" : "defeat", r.gameSeconds, r.unitsPlaced, r.enemiesKilled,
                  Amount(r.money).c_str(), Amount(r.crystals).c_str(),
                  static_cast<int>(r.purchases.size()));
    std::string line = buffer;
    if (!r.tutorials.empty()) {
        line += " | tutorial:";
        // The first entry follows the colon after a space, the others after a comma: " | tutorial:
        // guided 1-3, bomb tutorial".
        for (std::size_t i = 0; i < r.tutorials.size(); ++i)
            line += (i ? ", " : " ") + r.tutorials[i];
    }
    for (double at : r.bombs) {
        std::snprintf(buffer, sizeof buffer, " | bomb at %.1f s", at);
        line += buffer;
    }
    return line;
}

// "guided 1", "guided 2", ... "guided 13" read as "guided 1-13".
std::vector<std::string> Compact(const std::vector<std::string>& steps) {
    const std::string guided = "guided ";
    // Gives -1 for a step without the prefix. After the prefix std::stoi needs digits and throws
    // without them; the steps noted below get theirs from std::to_string.
    auto number = [&](const std::string& step) {
        return step.rfind(guided, 0) == 0 ? std::stoi(step.substr(guided.size())) : -1;
    };
    std::vector<std::string> out;
    for (std::size_t i = 0; i < steps.size();) {
        std::size_t j = i;
        // Only numbered steps may start a range. Without this check "bomb tutorial", which counts
        // as -1, would join a following "guided 0". The steps guided 1, guided 2, guided 3, bomb
        // tutorial, guided 5 come out as "guided 1-3", "bomb tutorial", "guided 5".
        if (number(steps[i]) >= 0)
            while (j + 1 < steps.size() && number(steps[j + 1]) == number(steps[j]) + 1)
                ++j;
        out.push_back(j == i ? steps[i] : steps[i] + "-" + std::to_string(number(steps[j])));
        i = j + 1;
    }
    return out;
}

// The key used in placedByType and lostByType; units without a config share the one key "Special".
std::string TypeName(const Core::UnitBehaviour& unit) {
    return unit.Config ? std::string(Core::NameOf(unit.Config->Type())) : "Special";
}

// Asks each type's selected unit for its price at one level above the type's level. Zero in
// `cheapest` means that no price has been taken yet, so prices of 40, 25 and 60 leave 40, then 25,
// then 25.
float NextUpgradePrice(const Core::UnitsDataProvider& units) {
    float cheapest = 0.0f;
    for (Core::UnitType type : Core::ALL_UNIT_TYPES) {
        float price =
            units.GetSelectedUnitOfType(type).GetPrice(units.GetLevelOfUnitType(type) + 1);
        if (cheapest == 0.0f || price < cheapest) cheapest = price;
    }
    return cheapest;
}

// Uses the shopper's own choice, so the reported price is that of the unit it would try to buy
// next.
float NextUnlockPrice(const Core::UnitsDataProvider& units) {
    const Core::UnitConfig* cheapest = AutoplayShopper::CheapestForSale(units);
    return cheapest ? cheapest->UnlockRequirement().Value : 0.0f;
}

// The two kinds are paid in different currencies: unlocks in crystals, upgrades in money. The
// level shown for an upgrade is the one reached.
std::string PurchaseText(const Purchase& p) {
    if (p.kind == "unlock") return "unlock " + p.unit + " for " + Amount(p.price) + " crystals";
    return "upgrade " + p.unit + " to level " + std::to_string(p.level) + " for " + Amount(p.price);
}

}  // namespace

// Starts as an array so that a level without purchases gives [] and not null. The ordered type
// keeps the keys in the order written here.
nlohmann::ordered_json ToJson(const std::vector<Purchase>& purchases) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Purchase& p : purchases)
        out.push_back({{"kind", p.kind}, {"unit", p.unit}, {"level", p.level}, {"price", p.price}});
    return out;
}

nlohmann::ordered_json ToJson(const LevelReport& r) {
    return {{"level", r.levelNumber},
            {"world", r.world},
            {"location", r.location},
            {"outcome", r.victory ? "victory" : "defeat"},
            {"game_seconds", r.gameSeconds},
            {"placed", r.unitsPlaced},
            {"killed", r.enemiesKilled},
            {"money", r.money},
            {"crystals", r.crystals},
            {"purchases", ToJson(r.purchases)},
            {"unit_levels", r.unitLevels},
            {"tutorial", r.tutorials},
            {"bombs", r.bombs},
            {"replay", r.replay}};
}

// The order of the setup matters: the profile is checked and claimed before it may be moved aside,
// and the runtime is created on its directory only after that. The scene has to be loaded before
// `bind` can find anything in it.
AutoplaySummary RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& text) {
    Engine::DataDirectory data(options.dataDirectory.empty() ? Launch::AutoplayProfileDirectory()
                                                             : options.dataDirectory);
    try {
        // Tried before any level is played, so a run whose progress could not be kept ends at once
        // instead of after its last level.
        data.CheckWritable();
    } catch (const std::exception& e) {
        throw std::runtime_error("the profile cannot be kept: " + std::string(e.what()));
    }
    // Held for the whole run: a second autoplay on this profile is refused, not lost.
    Launch::ClaimProfile(data, "autoplay");
    // Comes after the claim, so a profile that another process is playing on is not moved away
    // from under it. The message appears only when there was a profile to keep.
    if (options.fresh)
        if (auto previous = Launch::KeepProfileAside(data.Root()))
            text << "korvane: the previous profile is kept in " << previous->string() << '\n';
    text << "korvane: the autoplay plays on the profile in " << data.Root().string() << '\n';
    // With --json the report carries only JSON; its text lines go with the other text.
    std::ostream& lines = options.json ? text : out;
    GameAssets& assets = GameAssets::Shared();
    // Seeded before the scene loads, so shared random draws made during loading follow the seed
    // too. The recorder and the player are given the same number.
    Engine::Random::Seed(options.seed);
    // Simulated wall time moves with the frames, so real-time waits keep their game-time length.
    auto clock = std::make_shared<Engine::ManualClock>();
    // The runtime and the loop below share this one clock: the loop moves it and the game reads
    // it. With two clocks the frames would not move the time the game sees.
    Engine::Runtime runtime({clock, data.Root()});
    Replay::ReplayRecorder* recorder = nullptr;
    if (options.record) {
        recorder = &runtime.Service<Replay::ReplayRecorder>();
        recorder->SetSeed(options.seed);
    }
    // Plain log lines would mix with the report; warnings and errors still reach standard error.
    Engine::Log::SetPlainConsoleEnabled(false);
    Scenes::LoadBattleScene(runtime, assets);

    AutoplaySummary summary;
    LevelReport current;
    LevelReport finished;  // the last finished level, until its report is complete
    std::vector<std::string> pendingTutorials;  // run in the menu: reported with the next level
    double startedAt = 0.0, finishedAt = 0.0;
    using WallClock = std::chrono::steady_clock;
    WallClock::time_point levelWallStart;
    bool running = false;
    bool reportOpen = false;  // the last finished level waits for its reward and shopping
    // Kept outside the player because `bind` builds a new one after a scene change, which must go
    // on holding at the menu.
    bool holdAtMenu = false;
    int windowsClosed = 0;

    // What the run plays with lives in the active scene. The first defeat reloads the scene, so
    // it is found (and listened to) again whenever the scene has changed.
    Engine::Ref<Core::LevelDispatcher> dispatcher;
    // Plain pointers into the scene, renewed only by `bind`. An empty `dispatcher` is the sign
    // that the scene they belong to is gone, so it is tested before they are used again.
    Core::PlayerWallet* wallet = nullptr;
    Core::UnitsDataProvider* units = nullptr;
    Core::EnemySpawner* enemies = nullptr;
    int lastWon = 0;  // the highest level number won
    std::optional<AutoplayPlayer> player;

    // A level's report is complete once its reward is in and the shopping after it is done:
    // at the next level's start, or when the run stops.
    auto closeReport = [&] {
        // Lets the function be called at every level start and once more at the end: it does
        // nothing before the first finished level or when the report is already out.
        if (!reportOpen) return;
        reportOpen = false;
        LevelReport& r = finished;
        r.money = wallet->Balance(Core::Currencies::Soft);
        r.crystals = wallet->Balance(Core::Currencies::Hard);
        // Taking the purchases also makes the shopper check its last tap, so an upgrade bought
        // just before the level started is still in this report.
        r.purchases = player->TakePurchases();
        for (Core::UnitConfig* config : units->Configs())
            if (config->Data().IsOpened)
                r.unitLevels[config->Name()] = config->Data().Level;
            else
                r.lockedUnits.push_back(config->Name());
        for (Core::UnitType type : Core::ALL_UNIT_TYPES)
            r.typeLevels[std::string(Core::NameOf(type))] = units->GetLevelOfUnitType(type);
        r.nextUpgradePrice = NextUpgradePrice(*units);
        r.nextUnlockPrice = NextUnlockPrice(*units);
        lines << Line(r) << '\n';
        for (const Purchase& p : r.purchases)
            lines << "    bought: " << PurchaseText(p) << '\n';
        if (options.json) out << ToJson(r).dump() << '\n';
        // Has to run before the move below, which empties the report. The reference is good only
        // during the call, since `finished` is used again for the next level; a callback that
        // needs the data later must copy it.
        if (options.onLevel) options.onLevel(r);
        if (options.keepLevelReports) summary.levels.push_back(std::move(r));
    };
    // A step seen between levels has no running report to go to, so it waits in `pendingTutorials`
    // until the next level starts.
    auto noteTutorial = [&](std::string step) {
        (running ? current.tutorials : pendingTutorials).push_back(std::move(step));
    };
    // With `levels` 50 and `untilLevel` 5, winning level 5 on the seventh attempt ends the run
    // after 7 levels; without that win it ends after 50. The win is tested first, so it counts
    // even when attempts are left.
    auto playedEnough = [&] {
        if (options.untilLevel > 0 && lastWon >= options.untilLevel) return true;
        return summary.levelsPlayed >= options.levels;
    };
    // Handlers are added to the scene's own objects, so each new scene needs them again.
    // UnitBehaviour::OnDied belongs to the class and not to a scene: it is added once, outside,
    // because adding it here would count each death twice after a reload.
    auto bind = [&] {
        Engine::Scene& scene = *runtime.Scenes().ActiveScene();
        dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>();
        wallet = scene.FindObjectOfType<Core::PlayerWallet>();
        units = scene.FindObjectOfType<Core::UnitsDataProvider>();
        enemies = scene.FindObjectOfType<Core::EnemySpawner>();
        auto* energy = scene.FindObjectOfType<Core::PlayerEnergy>();
        // Replaces the previous player, whose pointers lead into the former scene.
        player.emplace(scene, options.seed);
        player->HoldAtMenu = holdAtMenu;
        // `energy` is captured by value because it is local to `bind` and gone when the event
        // comes; the other names belong to RunAutoplay and live as long as the loop.
        dispatcher->OnLevelStarted.Add([&, energy](Core::LevelLocation& location) {
            // Done first, while the balances still show the result of the shopping and nothing in
            // the new level has changed them.
            closeReport();
            current = LevelReport{};
            current.levelNumber = dispatcher->LevelNumber();
            current.world = std::string(Core::NameOf(location.World));
            current.location = location.Owner().Name();
            current.tutorials = std::move(pendingTutorials);
            if (recorder) current.replay = recorder->File().string();
            current.streakLevel = dispatcher->Level();
            current.moneyBefore = wallet->Balance(Core::Currencies::Soft);
            current.crystalsBefore = wallet->Balance(Core::Currencies::Hard);
            // The power is asked for with the wins in a row, one less than the streak level: after
            // two wins the streak level is 3 and 2 is passed.
            if (enemies && energy)
                current.enemyPower = enemies->CalculatePower(
                    current.levelNumber, current.streakLevel - 1, energy->MaxAmount());
            // A vector that has been moved from may hold anything, so it is cleared explicitly
            // before new steps are collected in it.
            pendingTutorials.clear();
            startedAt = Engine::Time::TimeSinceStart();
            levelWallStart = WallClock::now();
            running = true;
        });
        dispatcher->OnLevelFinished.Add([&](bool victory) {
            // Counts a level once: another finish signal before the next start changes nothing.
            if (!running) return;
            running = false;
            current.victory = victory;
            current.tutorials = Compact(current.tutorials);
            finishedAt = Engine::Time::TimeSinceStart();
            summary.levelWallSeconds +=
                std::chrono::duration<double>(WallClock::now() - levelWallStart).count();
            current.gameSeconds = finishedAt - startedAt;
            // Limits the planned number to the enemies that came: with 5 specials intended but
            // only 3 enemies spawned before the level ended, 3 are reported.
            if (enemies)
                current.specials = std::min(current.enemies, enemies->SpecialUnitsIntendedCount());
            // The maximum keeps the mark when a lower level is won later, so `untilLevel` stays
            // reached.
            if (victory) lastWon = std::max(lastWon, current.levelNumber);
            // A copy, not a move: `current` is still read below, and `finished` has to stay
            // unchanged until its report is closed.
            finished = current;
            ++summary.levelsPlayed;
            (victory ? summary.victories : summary.defeats) += 1;
            summary.gameSeconds += current.gameSeconds;
            reportOpen = true;
            // Both are set: the player's flag stops this player from starting another level, the
            // local one carries over to a player built after a reload.
            if (playedEnough()) {
                holdAtMenu = true;
                player->HoldAtMenu = true;
            }
        });
        // The last level counts once its result window has closed (the streak and the rewards
        // it moves are then part of the saved profile) and the shopping after it is done.
        dispatcher->OnLevelFinishWindowClosed.Add([&] { ++windowsClosed; });
        scene.FindObjectOfType<Core::PlayerUnitSpawner>()->OnSpawned.Add(
            [&](Core::UnitBehaviour& unit) {
                ++current.unitsPlaced;
                ++current.placedByType[TypeName(unit)];
                if (unit.Config) current.energySpent += unit.Config->EnergyCost();
            });
        if (enemies)
            enemies->OnWaveSpawned.Add([&] {
                // Adds up wave by wave, so three waves of 4 units give 12.
                if (running) current.enemies += enemies->UnitsPerWave();
            });
        if (auto* bomb = scene.FindObjectOfType<Core::BombService>())
            bomb->OnBombSpawned.Add([&] {
                if (running) current.bombs.push_back(Engine::Time::TimeSinceStart() - startedAt);
            });
        // The tutorials and the bomb service are optional: a scene without them is played all the
        // same and their lists stay empty.
        if (auto* tutorial = scene.FindObjectOfType<Core::Tutorial>(true))
            tutorial->OnStepChanged.Add(
                [noteTutorial](int step) { noteTutorial("guided " + std::to_string(step)); });
        if (auto* bombTutorial = scene.FindObjectOfType<Core::TutorialBomb>(true))
            bombTutorial->OnTutorialStarted.Add([noteTutorial] { noteTutorial("bomb tutorial"); });
        if (auto* upgrade = scene.FindObjectOfType<Core::TutorialUpgrade>(true))
            upgrade->OnTutorialStarted.Add([noteTutorial] { noteTutorial("upgrade tutorial"); });
    };
    bind();
    auto died = Core::UnitBehaviour::OnDied.Add([&](Core::UnitBehaviour& unit, bool) {
        if (!running) return;
        if (unit.Team() == Core::Team::Enemy)
            ++current.enemiesKilled;
        else
            ++current.lostByType[TypeName(unit)];
    });

    const auto wallStart = WallClock::now();
    const double simulatedStart = Engine::Time::TimeSinceStart();
    Engine::HeadlessOptions loop;
    loop.dt = FRAME_STEP;
    if (options.maxFrames > 0) loop.frames = options.maxFrames;
    loop.clock = clock.get();
    loop.beforeFrame = [&](std::uint64_t) {
        // Done before the player's turn, because after a reload the old player must not be asked
        // for input.
        if (!dispatcher) bind();
        // The comparison is strict: with the default limit a level at exactly 900 seconds goes on,
        // and the first frame past it ends the level. The loss goes through the dispatcher, so the
        // game itself finishes the level and not only the report.
        if (running && Engine::Time::TimeSinceStart() - startedAt > options.levelTimeout) {
            text << "Level " << current.levelNumber << " ran past " << options.levelTimeout
                 << " game seconds: given up as lost\n";
            dispatcher->IsLevelFinished = true;
            dispatcher->FinishLevel(false);
        }
        player->BeforeFrame();
    };
    // Returning false stops the loop. Once enough is played it stops when as many result windows
    // have closed as levels were played and the player has nothing left to do in the menu. If that
    // does not happen, the time limit ends it: a last level finished at 500 s stops the run at 620
    // s.
    loop.afterFrame = [&] {
        if (!playedEnough()) return true;
        if (windowsClosed >= summary.levelsPlayed && player->IsReadyToStart()) return false;
        return Engine::Time::TimeSinceStart() - finishedAt < SETTLE_TIMEOUT;
    };
    Engine::HeadlessPlatform::Run(runtime, loop);
    summary.simulatedSeconds = Engine::Time::TimeSinceStart() - simulatedStart;
    if (!dispatcher) bind();  // a reload in the very last frame
    // Needs a valid wallet, unit data and player, hence the `bind` before it. A level still
    // running when the frame limit stops the loop gets no report, since only a finished level
    // opens one.
    closeReport();
    // The event outlives this function while the handler refers to its local variables, so leaving
    // it in place would make a later death write to variables that are gone.
    Core::UnitBehaviour::OnDied.Remove(died);
    summary.money = wallet->Balance(Core::Currencies::Soft);
    summary.crystals = wallet->Balance(Core::Currencies::Hard);
    // Read while the runtime is still up; the recorder is one of its services.
    if (recorder) summary.recordingSeconds = recorder->SecondsSpent();
    runtime.Quit();  // saves the profile
    Engine::Log::SetPlainConsoleEnabled(true);
    // What is true at the end: a failure that a later save made good is over.
    for (const auto& [file, reason] : runtime.Data().FailedWrites())
        summary.saveFailure += (summary.saveFailure.empty() ? "" : "; ") + reason;
    // Reached only when no failure is left, so the message never appears beside a `saveFailure`.
    if (summary.saveFailure.empty() && runtime.Data().RecoveredFailures() > 0)
        text << "korvane: saving failed for a while during the run and then worked again; "
                "the profile is saved\n";
    summary.wallSeconds = std::chrono::duration<double>(WallClock::now() - wallStart).count();

    char buffer[320];
    // The factor is simulated time over wall time: 600 simulated seconds in 4 wall seconds print
    // as 150x. A wall time of zero prints 0x instead of dividing by it.
    std::snprintf(buffer, sizeof buffer,
                  "%d levels: %d victories, %d defeats, %.1f game s (%.1f with the menus) in "
                  "%.2f wall s (%.0fx); money %s, crystals %s",
                  summary.levelsPlayed, summary.victories, summary.defeats, summary.gameSeconds,
                  summary.simulatedSeconds, summary.wallSeconds,
                  summary.wallSeconds > 0 ? summary.simulatedSeconds / summary.wallSeconds : 0.0,
                  Amount(summary.money).c_str(), Amount(summary.crystals).c_str());
    lines << buffer << '\n';
    // Written after the last level's object. `saved` is derived from the failure text, so it is
    // true only when no failed write remains after the runtime has quit.
    if (options.json) {
        nlohmann::ordered_json line = {{"levels", summary.levelsPlayed},
                                       {"victories", summary.victories},
                                       {"defeats", summary.defeats},
                                       {"game_seconds", summary.gameSeconds},
                                       {"simulated_seconds", summary.simulatedSeconds},
                                       {"wall_seconds", summary.wallSeconds},
                                       {"level_wall_seconds", summary.levelWallSeconds},
                                       {"money", summary.money},
                                       {"crystals", summary.crystals},
                                       {"saved", summary.saveFailure.empty()}};
        out << line.dump() << '\n';
    }
    return summary;
}

}  // namespace Korvane::Autoplay
