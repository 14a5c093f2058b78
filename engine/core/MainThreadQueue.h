#pragma once
// Work posted from any thread, run on the main thread once per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

class MainThreadQueue {
public:
    /// Safe from any thread.
    void Post(std::function<void()> work);
    /// Runs what was posted before this call began; work posted meanwhile waits a frame.
    /// An exception from one item is logged as an unhandled error and the rest still run.
    void RunPending();
    bool Empty() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _work;
};

/// Logs the exception being handled as an unhandled error; call it only inside a catch block.
void ReportUnhandledException();

/// Runs `work`, logging an exception as an unhandled error instead of letting it escape.
template <typename F>
void RunReportingErrors(F&& work) {
    try {
        work();
    } catch (...) {
        ReportUnhandledException();
    }
}

}  // namespace Engine
