/*
 * Tracks one flush at a time with three flags: running, wanted, and waiting to retry. Request()
 * starts a flush only when idle, Finished() either starts the next one or schedules a retry, and
 * RetryDue() resumes after the wait.
 */
#include "engine/storage/StorageSync.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Engine {

StorageSync::StorageSync(Hooks hooks) : _hooks(std::move(hooks)) {
    if (!_hooks.start || !_hooks.scheduleRetry)
        throw ArgumentError("StorageSync: both hooks are needed");
}

void StorageSync::Request() {
    _wanted = true;
    if (!_flushing && !_waitingRetry) Begin();
}

void StorageSync::Begin() {
    // Both flags are set before the hook runs, so a save made during the flush raises _wanted
    // again and Finished() starts another.
    _wanted = false;
    _flushing = true;
    _hooks.start();
}

void StorageSync::Finished(bool ok, const std::string& error) {
    if (!_flushing) return;  // a stray report: nothing was running
    _flushing = false;
    if (ok) {
        if (_failures > 0)
            Log::Info(Format("[Storage] saved data flushed after {0} failed attempts", _failures));
        _failures = 0;
        ++_flushed;
        if (_wanted) Begin();
        return;
    }
    ++_failures;
    // What the failed flush carried is still only in memory.
    _wanted = true;
    // Waits run 1000, 2000, 4000, 8000, 16000, then 32000 cut to 30000; capping the shift at 5
    // keeps it from overflowing.
    const int shift = std::min(_failures - 1, 5);
    const int delay = std::min(FIRST_RETRY_MS << shift, LONGEST_RETRY_MS);
    Log::Warning(Format("[Storage] could not flush saved data ({0}); retrying in {1} ms",
                        error.empty() ? std::string("unknown error") : error, delay));
    _waitingRetry = true;
    _hooks.scheduleRetry(delay);
}

void StorageSync::RetryDue() {
    _waitingRetry = false;
    if (_wanted && !_flushing) Begin();
}

}  // namespace Engine
