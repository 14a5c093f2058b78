#pragma once
// Keeps a slow, asynchronous copy of the data directory up to date (the browser's IndexedDB behind
// an in-memory file system): every save asks for a flush; flushes never overlap, saves made during
// one are flushed right after it, and a failed flush is logged and retried with a growing wait
// until it succeeds, so no save is silently lost.

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

class StorageSync {
public:
    static constexpr int FIRST_RETRY_MS = 1000;
    static constexpr int LONGEST_RETRY_MS = 30000;

    struct Hooks {
        /// Begins one flush; its end is reported through Finished().
        std::function<void()> start;
        /// Calls RetryDue() after this many milliseconds.
        std::function<void(int delayMs)> scheduleRetry;
    };

    explicit StorageSync(Hooks hooks);

    /// Something was saved: flush it as soon as no flush is running (or waiting to be retried).
    void Request();
    /// The running flush ended; `error` says why it failed.
    void Finished(bool ok, const std::string& error = {});
    /// The wait after a failure is over.
    void RetryDue();

    bool Flushing() const { return _flushing; }
    /// Saves not yet known to be flushed.
    bool Unflushed() const { return _wanted || _flushing; }
    int FailuresInARow() const { return _failures; }
    std::uint64_t Flushed() const { return _flushed; }

private:
    void Begin();

    Hooks _hooks;
    bool _flushing = false;
    bool _wanted = false;  // a save that the running (or no) flush does not cover yet
    bool _waitingRetry = false;
    int _failures = 0;
    std::uint64_t _flushed = 0;
};

}  // namespace Engine
