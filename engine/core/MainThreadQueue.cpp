/*
 * Collects callables under a lock and runs them in posting order on the thread that calls
 * RunPending.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _work.push_back(std::move(work));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Running the batch outside the lock lets an item call Post without deadlock.
        batch.swap(_work);
    }
    for (auto& work : batch)
        RunReportingErrors(work);
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(_mutex);
    return _work.empty();
}

void ReportUnhandledException() {
    try {
        // Rethrows the current exception to learn its type; with none being handled this would end
        // the program.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled exception: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled exception: unknown error");
    }
}

}  // namespace Engine
