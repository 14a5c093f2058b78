// Start-up benchmark: time from process start to the battle's first frame, headless and
// offscreen, phase by phase. Each run starts the game with --startup-timings; the game notes
// when each phase ended on the machine's monotonic clock, and this program, which noted when it
// started the process on the same clock, turns those moments into milliseconds since the start.
// The median of the runs is printed per phase (a first, unmeasured run warms the caches and
// makes the profile).
//
//   bench_startup --help for the options

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchOptions.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* USAGE = "bench_startup [--json] [--runs N] [--modes headless,offscreen]";
constexpr const char* DETAILS =
    "  Starts the game N times (default 9) in each mode with --startup-timings and prints, per\n"
    "  phase, the median milliseconds the phase took and the median since the process started.\n"
    "  Phases named \"art: ...\" run on the art thread beside the others, from \"runtime\" on.\n"
    "  The game is the korvane executable built beside this benchmark (KORVANE env overrides).\n";

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Moment {
    std::string phase;
    double msSinceStart;
};

// One start of the game: its phases in the order they ended, and when the process had exited.
struct Run {
    std::vector<Moment> moments;
    double exitMs = 0.0;
};

Run StartGame(const std::string& korvane, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> all = {korvane};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const std::int64_t started = NowNs();
    const int error = posix_spawn(&pid, korvane.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + korvane);
    }
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Run run;
    run.exitMs = static_cast<double>(NowNs() - started) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the game failed:\n" + output);
    const std::size_t at = output.find("{\"startup\":");
    if (at == std::string::npos) throw std::runtime_error("no start-up report in:\n" + output);
    const nlohmann::json report =
        nlohmann::json::parse(output.substr(at, output.find('\n', at) - at));
    for (const auto& m : report.at("startup"))
        run.moments.push_back(
            {m.at("phase").get<std::string>(),
             static_cast<double>(m.at("ns").get<std::int64_t>() - started) / 1e6});
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void Measure(const std::string& korvane, const std::string& mode, int runs, bool json) {
    const fs::path profile = fs::temp_directory_path() /
                             ("korvane-bench-startup-" + mode + "-" + std::to_string(getpid()));
    fs::remove_all(profile);
    std::vector<std::string> args = {"--startup-timings", "--data-dir", profile.string()};
    if (mode == "headless") args.push_back("--headless");
    StartGame(korvane, args);  // warm-up; it makes the profile
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> since, own;
    std::vector<double> exits;
    for (int i = 0; i < runs; ++i) {
        Run run = StartGame(korvane, args);
        // The interface's art is made on a thread of its own from the runtime's creation on:
        // its phases ("art: ...") follow one another, the rest follow one another.
        double previousMain = 0.0, previousArt = 0.0;
        for (const Moment& m : run.moments) {
            if (std::find(order.begin(), order.end(), m.phase) == order.end())
                order.push_back(m.phase);
            const bool art = m.phase.rfind("art: ", 0) == 0;
            double& previous = art ? previousArt : previousMain;
            since[m.phase].push_back(m.msSinceStart);
            own[m.phase].push_back(m.msSinceStart - previous);
            previous = m.msSinceStart;
            if (m.phase == "runtime") previousArt = m.msSinceStart;
        }
        exits.push_back(run.exitMs);
    }
    fs::remove_all(profile);
    // In the order they end, which threads working side by side may change from run to run.
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        return Median(since[a]) < Median(since[b]);
    });
    if (!json)
        std::printf("%s (median of %d)\n%-38s %10s %12s\n", mode.c_str(), runs, "phase", "phase ms",
                    "since start");
    nlohmann::ordered_json phases = nlohmann::ordered_json::array();
    for (const std::string& phase : order) {
        // "loaded" is the program's first own code: its phase is the system loading it.
        const std::string label = phase == "loaded" ? "process start to loaded" : phase;
        if (json)
            phases.push_back({{"phase", label},
                              {"ms", Median(own[phase])},
                              {"since_start_ms", Median(since[phase])}});
        else
            std::printf("%-38s %10.1f %12.1f\n", label.c_str(), Median(own[phase]),
                        Median(since[phase]));
    }
    if (json)
        std::printf(
            "%s\n",
            nlohmann::ordered_json(
                {{"mode", mode}, {"runs", runs}, {"phases", phases}, {"exit_ms", Median(exits)}})
                .dump()
                .c_str());
    else
        std::printf("%-38s %10s %12.1f\n\n", "process exit", "", Median(exits));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Bench::BenchOptions args("bench_startup", USAGE, argc, argv);
    args.Help(DETAILS);
    const bool json = args.Flag("--json");
    const int runs = args.Count("--runs", 9, 1, 1000);
    const std::vector<std::string> modes =
        args.Words("--modes", {"headless", "offscreen"}, {"headless", "offscreen"});
    args.Finish();
    const char* chosen = std::getenv("KORVANE");
    const std::string korvane = chosen ? chosen : KORVANE_EXECUTABLE;
    try {
        for (const std::string& mode : modes)
            Measure(korvane, mode, runs, json);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    return 0;
}
