/*
 * Runs the report script under node in a child process, waits for it, and returns false with a
 * reason when it cannot be run or fails.
 */
#include "game/Autoplay/BalanceReport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace Korvane::Autoplay::Balance {

std::filesystem::path ReportScript() {
    return std::filesystem::path(KORVANE_ASSETS_DIR).parent_path() / "scripts" / "balance" /
           "report.mjs";
}

bool WriteReport(const std::filesystem::path& folder, std::string& failure) {
    const std::filesystem::path script = ReportScript();
    if (!std::filesystem::exists(script)) {
        failure = "the report script " + script.string() + " is missing";
        return false;
    }
    // Keeps pending stdio output from being copied into the child and printed twice.
    std::fflush(nullptr);
    // No shell: the folder is one argument whatever it is called.
    const pid_t pid = fork();
    if (pid < 0) {
        failure = "cannot start node";
        return false;
    }
    if (pid == 0) {
        execlp("node", "node", script.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        // execlp returns only on failure, so this is reached just when node could not be started.
        std::fprintf(stderr,
                     "korvane: cannot run node (install it with scripts/install-deps "
                     "--balance)\n");
        _exit(127);
    }
    int status = 0;
    // Death by a signal counts as failure too, hence WIFEXITED before the exit status is read.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = "the report script failed (" + script.string() + ")";
        return false;
    }
    return true;
}

}  // namespace Korvane::Autoplay::Balance
