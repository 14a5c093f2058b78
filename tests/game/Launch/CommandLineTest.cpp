// The executables as a user runs them: what a command line ends with (status, and what it says).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestRuntime.h"

#if defined(KORVANE_EXECUTABLE) && defined(BENCH_CROWD_EXECUTABLE)

namespace {

struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Runs `program` with no display in its environment and `dir` as its XDG_DATA_HOME. With `signal`,
// sends it once the first line of standard output has come (the first level is done) and reads on
// to the end.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   std::optional<int> signal, const std::filesystem::path& dir) {
    int out[2];
    if (pipe(out) != 0) ADD_FAILURE() << "pipe";
    const std::filesystem::path errFile = dir / "stderr.txt";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        close(out[0]);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            unsetenv(name);
        // A run that plays where it should not plays on a profile of its own.
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        std::_Exit(127);
    }
    close(out[1]);
    Outcome outcome;
    char buffer[4096];
    bool signalled = false;
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        outcome.out.append(buffer, static_cast<std::size_t>(n));
        if (signal && !signalled && outcome.out.find('\n') != std::string::npos) {
            kill(child, *signal);
            signalled = true;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream err(errFile);
    std::ostringstream text;
    text << err.rdbuf();
    outcome.err = text.str();
    return outcome;
}

std::string LastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

}  // namespace

TEST(CommandLine, EndsWithTheStatusAndTheWordsItShould) {
    struct Case {
        const char* program;
        std::vector<std::string> args;  // "DATA" stands for a fresh profile's directory
        std::optional<int> signal;
        int status;
        std::string said;  // on standard error, or with "stdout:" on standard output
    };
    const std::string korvane = KORVANE_EXECUTABLE, crowd = BENCH_CROWD_EXECUTABLE;
    const Case cases[] = {
        {korvane.c_str(),
         {"--screenshot", "/dev/full", "--data-dir", "DATA"},
         {},
         1,
         "/dev/full: cannot write the PNG"},
        {korvane.c_str(),
         {"--panel", "victory", "--frames", "5"},
         {},
         2,
         "--panel: needs --screenshot"},
        {korvane.c_str(),
         {"--headless", "--levels", "1000", "--json", "--data-dir", "DATA"},
         SIGHUP,
         128 + SIGHUP,
         "stopped by SIGHUP; progress saved"},
        {korvane.c_str(),
         {"--headless", "--levels", "1000", "--json", "--data-dir", "DATA"},
         SIGTERM,
         128 + SIGTERM,
         "stopped by SIGTERM; progress saved"},
        // (a short run, should the ceiling be ignored again)
        {crowd.c_str(),
         {"--capacity-max", "100", "--counts", "10", "--warmup-frames", "0", "--frames", "1",
          "--quality-seconds", "0"},
         {},
         2,
         "--capacity-max: only with --capacity"},
        {crowd.c_str(), {"--help"}, {}, 0, "stdout:usage: bench_crowd"},
    };
    for (const Case& c : cases) {
        Testing::TempDir dir;
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (arg == "DATA") arg = (dir.Path() / "profile").string();
        const Outcome got = RunProgram(c.program, args, c.signal, dir.Path());
        std::string line = std::filesystem::path(c.program).filename().string();
        for (const std::string& arg : c.args)
            line += " " + arg;
        EXPECT_EQ(got.status, c.status) << line << "\n" << got.err;
        const bool onOut = c.said.rfind("stdout:", 0) == 0;
        const std::string said = onOut ? c.said.substr(7) : c.said;
        EXPECT_NE((onOut ? got.out : got.err).find(said), std::string::npos) << line << "\n"
                                                                             << got.err;
        EXPECT_EQ(got.err.find("wrote /dev/full"), std::string::npos) << line;
        // A stopped run still ends its report with the summary, saved.
        if (c.signal) {
            auto summary = nlohmann::json::parse(LastLine(got.out), nullptr, false);
            EXPECT_TRUE(summary.is_object() && summary.contains("levels") &&
                        summary.value("saved", false))
                << line << "\n"
                << LastLine(got.out);
        }
    }
}

#endif
