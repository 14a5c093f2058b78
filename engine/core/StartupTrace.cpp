/*
 * Keeps a list of named times from one monotonic clock and prints the gaps between them. Enable
 * must come first, since Mark drops phases while tracing is off. Marks from different threads are
 * serialised by one mutex, and Report turns the list into text lines followed by a JSON line.
 */
#include "engine/core/StartupTrace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

std::int64_t MonotonicNs() {
    // steady_clock is CLOCK_MONOTONIC with libstdc++ and libc++ on Linux.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Taken during static initialisation: as close to the program's start as its own code gets.
const std::int64_t g_loadedNs = MonotonicNs();
std::atomic<bool> g_traceEnabled{false};
// Phases end on the art and loading threads too.
std::mutex g_traceMutex;

std::vector<StartupTrace::Moment>& TraceMoments() {
    static std::vector<StartupTrace::Moment> moments;
    return moments;
}

}  // namespace

void StartupTrace::Enable() {
    std::lock_guard lock(g_traceMutex);
    // A second call returns here, so "loaded" is inserted once. It goes to the front because
    // Report measures totals from the first entry.
    if (g_traceEnabled) return;
    g_traceEnabled = true;
    TraceMoments().insert(TraceMoments().begin(), Moment{"loaded", g_loadedNs});
}

bool StartupTrace::Enabled() {
    return g_traceEnabled;
}

void StartupTrace::Mark(std::string_view phase) {
    // Checked before locking, so a mark costs one atomic read while tracing is off.
    if (!g_traceEnabled) return;
    std::lock_guard lock(g_traceMutex);
    // Read while holding the lock, so the order of the list matches the order of the times.
    const std::int64_t now = MonotonicNs();
    auto& moments = TraceMoments();
    if (std::any_of(moments.begin(), moments.end(),
                    [&](const Moment& m) { return m.phase == phase; }))
        return;
    moments.push_back({std::string(phase), now});
}

const std::vector<StartupTrace::Moment>& StartupTrace::Moments() {
    return TraceMoments();
}

std::string StartupTrace::Report() {
    std::lock_guard lock(g_traceMutex);
    const auto& moments = TraceMoments();
    std::string out;
    char line[160];
    nlohmann::json json = nlohmann::json::array();
    // Moments at 0, 5,000,000 and 12,000,000 ns print 0.0, 5.0 and 7.0 ms as their own time, and
    // 0.0, 5.0 and 12.0 ms since loaded.
    std::int64_t previous = moments.empty() ? 0 : moments.front().monotonicNs;
    for (const Moment& m : moments) {
        std::snprintf(line, sizeof line, "[Startup] %-24s %8.1f ms %8.1f ms since loaded\n",
                      m.phase.c_str(), static_cast<double>(m.monotonicNs - previous) / 1e6,
                      static_cast<double>(m.monotonicNs - moments.front().monotonicNs) / 1e6);
        out += line;
        previous = m.monotonicNs;
        json.push_back({{"phase", m.phase}, {"ns", m.monotonicNs}});
    }
    out += nlohmann::json{{"startup", json}}.dump() + "\n";
    return out;
}

}  // namespace Engine
