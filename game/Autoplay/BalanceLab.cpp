/*
 * Spreads many headless games over worker processes and folds what they played into one table.
 * RunBalance forks a child per seed; the child runs PlaySeed and appends its attempts to a file of
 * its own, which with the exit status is how results get back to the parent. The parent polls
 * those files for the progress bar, reaps the children, then reads the files in full to build the
 * rows. MergeBalance starts from rows written earlier instead of playing. Both hand their rows to
 * WriteFolder, which needs them together, since medians cannot be combined from partial summaries.
 */
#include "game/Autoplay/BalanceLab.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/platform/QuitSignals.h"
#include "game/Autoplay/AutoplayRunner.h"
#include "game/Autoplay/BalanceReport.h"
#include "game/Autoplay/BalanceTable.h"

namespace Korvane::Autoplay {
namespace {

namespace fs = std::filesystem;
using Balance::Json;
using Clock = std::chrono::steady_clock;

fs::path AttemptsFile(const fs::path& out, std::uint64_t seed) {
    return out / "attempts" / ("seed-" + std::to_string(seed) + ".jsonl");
}
fs::path LogFile(const fs::path& out, std::uint64_t seed) {
    return out / "attempts" / ("seed-" + std::to_string(seed) + ".log");
}

// The worker: one seed from a fresh profile of its own, every attempt appended as it ends.
[[noreturn]] void PlaySeed(const BalanceOptions& options, std::uint64_t seed) {
    int status = 0;
    {
        // The streams live in this inner block so that they are closed before _exit below, which
        // runs no destructors and would drop whatever they still buffered.
        std::ofstream attempts(AttemptsFile(options.out, seed), std::ios::trunc);
        std::ofstream log(LogFile(options.out, seed), std::ios::trunc);
        AutoplayOptions play;
        play.seed = seed;
        play.levels = options.AttemptCap();
        play.untilLevel = options.levels;
        play.dataDirectory = options.out / "profiles" / ("seed-" + std::to_string(seed));
        play.fresh = true;
        play.json = true;
        play.keepLevelReports = false;
        play.onLevel = [&](const LevelReport& report) {
            // Flushed line by line: the parent counts victories in this file while the worker
            // plays, and a worker that dies keeps the attempts it had finished.
            attempts << Balance::AttemptJson(report).dump() << '\n' << std::flush;
        };
        std::ostringstream ignored;
        try {
            auto summary = RunAutoplay(play, ignored, log);
            if (!summary.saveFailure.empty())
                log << "the profile was not saved: " << summary.saveFailure << '\n';
        } catch (const std::exception& e) {
            log << "korvane: " << e.what() << '\n';
            // A status other than 0 makes the parent list the seed as failed. The attempts written
            // before the exception still go into the table.
            status = 1;
        }
        std::error_code ec;
        // The error code overload does not throw when the folder cannot be deleted, so a leftover
        // profile does not fail the seed.
        fs::remove_all(play.dataDirectory, ec);
    }
    // The parent's buffers and exit handlers are not the worker's to run.
    std::fflush(nullptr);
    _exit(status);
}

std::vector<Json> ReadLines(const fs::path& file) {
    std::vector<Json> out;
    // A file that cannot be opened reads as no lines, so callers that need to tell missing from
    // empty must check first, as MergeBalance does.
    std::ifstream in(file);
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines are counted before they are skipped, so the number in the error is the line
        // an editor shows.
        ++number;
        if (line.empty()) continue;
        try {
            out.push_back(Json::parse(line));
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " +
                                     e.what());
        }
    }
    return out;
}

// Levels a seed has finished so far: its victories (each moves it one level on).
int Victories(const fs::path& file) {
    // Searches the text instead of parsing it: this runs on every poll, and a line only half
    // written would make the parser throw. The pattern relies on dump() without indentation, which
    // puts no space after the colon.
    std::ifstream in(file);
    int wins = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"outcome\":\"victory\"") != std::string::npos) ++wins;
    return wins;
}

std::string Duration(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", s / 60, s % 60);
    return buffer;
}

// Redraws one line by starting each output with a carriage return. It keeps a reference to the
// stream, which must outlive it.
class ProgressBar {
public:
    ProgressBar(std::ostream& out, long total) : _out(out), _total(total), _start(Clock::now()) {}

    void Show(long done) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - _start).count();
        // The estimate assumes the average pace so far: 300 of 1200 levels after 60 seconds is 5
        // levels/s, so 900 / 5 = 180 seconds, shown as "3:00". The zero cases avoid dividing by 0
        // on the first calls.
        const double rate = elapsed > 0 ? done / elapsed : 0.0;
        const double left = rate > 0 ? (_total - done) / rate : 0.0;
        constexpr int WIDTH = 30;
        // `done` must not exceed the total, because WIDTH - filled is used as a string length.
        // RunBalance keeps to this by capping each seed at options.levels.
        const int filled = _total > 0 ? static_cast<int>(WIDTH * done / _total) : WIDTH;
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "\r[%s%s] %ld/%ld levels  %.1f levels/s  %s left ",
                      std::string(filled, '#').c_str(), std::string(WIDTH - filled, '.').c_str(),
                      done, _total, rate, Duration(left).c_str());
        _out << buffer << std::flush;
    }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - _start).count(); }

private:
    std::ostream& _out;
    long _total;
    Clock::time_point _start;
};

// Writes levels.jsonl and summary.json from `rows`, then the report page.
int WriteFolder(const fs::path& out, std::vector<Json> rows, Json run, std::ostream& progress) {
    // Seed, then level, so the file does not depend on the order in which folders were given to a
    // merge.
    std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
        auto key = [](const Json& r) {
            return std::pair(r.at("seed").get<std::uint64_t>(), r.at("level").get<int>());
        };
        return key(a) < key(b);
    });
    {
        std::ofstream levels(out / "levels.jsonl", std::ios::trunc);
        for (const Json& row : rows)
            levels << row.dump() << '\n';
        // A failed open also leaves the stream in a failed state, so this check covers it too,
        // even when there are no rows.
        if (!levels) throw std::runtime_error("cannot write " + (out / "levels.jsonl").string());
    }
    Json summary = Balance::Summarize(rows);
    summary["run"] = std::move(run);
    {
        // Closed at the end of its block, like levels.jsonl, so that both files are complete
        // before WriteReport starts the script on the folder.
        std::ofstream file(out / "summary.json", std::ios::trunc);
        file << summary.dump(2) << '\n';
        if (!file) throw std::runtime_error("cannot write " + (out / "summary.json").string());
    }
    progress << "korvane: " << rows.size() << " level rows of " << summary["seeds"].get<int>()
             << " seeds in " << (out / "levels.jsonl").string() << ", summary in "
             << (out / "summary.json").string() << '\n';
    std::string failure;
    // The page is optional: without it the data files stand and the status is still 0.
    if (Balance::WriteReport(out, failure))
        progress << "korvane: report in " << (out / "report.html").string() << '\n';
    else
        progress << "korvane: no report page: " << failure << '\n';
    return 0;
}

}  // namespace

int BalanceOptions::Jobs() const {
    if (jobs > 0) return jobs;
    // hardware_concurrency may return 0 when the count is unknown; one worker is then used.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int RunBalance(const BalanceOptions& options, std::ostream& progress) {
    fs::create_directories(options.out / "attempts");
    std::vector<std::uint64_t> queue;
    for (std::uint64_t seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
        queue.push_back(seed);
        // Without this break a last seed of UINT64_MAX would wrap to 0 and the loop would never
        // end.
        if (seed == UINT64_MAX) break;
    }
    // Reversed because seeds are taken from the back, so the lowest seed starts first.
    std::reverse(queue.begin(), queue.end());
    const long total = static_cast<long>(queue.size()) * options.levels;
    progress << "korvane: balance run of " << queue.size() << " seeds to level " << options.levels
             << " (at most " << options.AttemptCap() << " attempts each) on " << options.Jobs()
             << " workers, into " << options.out.string() << '\n';

    std::map<pid_t, std::uint64_t> running;
    std::map<std::uint64_t, int> finished;  // seed -> levels it counts for in the progress
    std::vector<std::uint64_t> failed;
    ProgressBar bar(progress, total);
    while (!queue.empty() || !running.empty()) {
        while (!queue.empty() && static_cast<int>(running.size()) < options.Jobs() &&
               !Engine::QuitSignals::Received()) {
            const std::uint64_t seed = queue.back();
            queue.pop_back();
            // A fork copies unwritten stdio buffers; emptied here, they cannot be printed a second
            // time by the child.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid < 0) throw std::runtime_error("cannot start a worker process");
            // Does not return, so the lines below run in the parent only.
            if (pid == 0) PlaySeed(options, seed);
            running[pid] = seed;
        }
        // Starts no more seeds, but the loop goes on until the running workers have exited, and
        // the finished seeds are still written out.
        if (Engine::QuitSignals::Received()) queue.clear();
        int status = 0;
        // Collects every worker that has ended without blocking: waitpid gives 0 while the
        // remaining ones still run, and a negative value when no child is left.
        while (const pid_t pid = waitpid(-1, &status, WNOHANG)) {
            if (pid < 0) break;
            auto it = running.find(pid);
            if (it == running.end()) continue;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->second);
            // Counts as the full number of levels even if the seed failed or ran out of attempts,
            // so the bar can reach its total.
            finished[it->second] = options.levels;
            running.erase(it);
        }
        long done = 0;
        for (const auto& [seed, levels] : finished)
            done += levels;
        for (const auto& [pid, seed] : running)
            done += std::min(options.levels, Victories(AttemptsFile(options.out, seed)));
        bar.Show(done);
        if (!running.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const double seconds = bar.Seconds();
    progress << '\n';

    std::vector<Json> rows;
    int attempts = 0;
    for (const auto& [seed, levels] : finished) {
        // Failed seeds are read as well, with the attempts they got to.
        std::vector<Json> played = ReadLines(AttemptsFile(options.out, seed));
        attempts += static_cast<int>(played.size());
        for (Json& row : Balance::LevelRows(seed, played))
            rows.push_back(std::move(row));
    }
    std::error_code ec;
    // Removes the folder only if it is empty, so a profile left by a worker that died stays on
    // disk.
    fs::remove(options.out / "profiles", ec);
    Json run = {{"first_seed", options.firstSeed},
                {"last_seed", options.lastSeed},
                {"levels", options.levels},
                {"max_attempts", options.AttemptCap()},
                {"jobs", options.Jobs()},
                {"wall_seconds", seconds},
                {"attempts", attempts},
                {"attempts_per_second", seconds > 0 ? attempts / seconds : 0.0}};
    progress << "korvane: " << attempts << " attempts in " << Duration(seconds) << " ("
             << (seconds > 0 ? attempts / seconds : 0.0) << " levels/s)\n";
    WriteFolder(options.out, std::move(rows), std::move(run), progress);
    for (std::uint64_t seed : failed)
        progress << "korvane: the worker of seed " << seed << " failed; see "
                 << LogFile(options.out, seed).string() << '\n';
    if (Engine::QuitSignals::Received()) return 1;
    return failed.empty() ? 0 : 1;
}

int MergeBalance(const BalanceOptions& options, std::ostream& progress) {
    std::vector<Json> rows;
    std::map<std::uint64_t, fs::path> owner;
    Json shards = Json::array();
    for (const fs::path& dir : options.merge) {
        const fs::path file = dir / "levels.jsonl";
        // The seed check below lets repeats within one folder pass, since a seed has a row per
        // level; the same folder given twice would count each row twice.
        if (std::count(options.merge.begin(), options.merge.end(), dir) > 1) {
            progress << "korvane: --merge: " << dir.string() << " is given twice\n";
            return 1;
        }
        // Checked here because ReadLines would return no rows for a missing file and the merge
        // would silently lack that shard.
        if (!fs::exists(file)) {
            progress << "korvane: --merge: no levels.jsonl in " << dir.string() << '\n';
            return 1;
        }
        for (Json& row : ReadLines(file)) {
            const auto seed = row.at("seed").get<std::uint64_t>();
            if (auto it = owner.find(seed); it != owner.end() && it->second != dir) {
                progress << "korvane: --merge: seed " << seed << " is in both "
                         << it->second.string() << " and " << dir.string() << '\n';
                return 1;
            }
            owner[seed] = dir;
            rows.push_back(std::move(row));
        }
        shards.push_back(dir.string());
    }
    // Created only after all checks have passed, so a refused merge leaves no output folder
    // behind.
    fs::create_directories(options.out);
    return WriteFolder(options.out, std::move(rows), {{"merged", shards}}, progress);
}

}  // namespace Korvane::Autoplay
