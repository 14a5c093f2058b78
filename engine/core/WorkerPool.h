#pragma once
// A small pool of worker threads that run one batch of jobs at a time with the caller.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

/// `Run(jobs, fn)` calls `fn(job, worker)` once for every job in [0, jobs) and returns when all
/// are done. The caller is worker 0 and the pool's threads are 1..Threads()-1; which worker runs
/// which job varies, so a job must write only what belongs to it for results not to depend on
/// the thread count. Without thread support (the web build) every job runs on the caller.
class WorkerPool {
public:
    using Job = std::function<void(int job, int worker)>;

    explicit WorkerPool(int threads = 1);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Total workers, the caller included (at least 1).
    int Threads() const { return static_cast<int>(_threads.size()) + 1; }
    void SetThreads(int threads);
    void Run(int jobs, const Job& fn);

private:
    void Start(int threads);
    void Stop();
    void Work(int worker);
    void Drain(int worker);

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    const Job* _job = nullptr;
    int _jobs = 0;
    int _next = 0;
    int _busy = 0;  // workers inside the current batch
    unsigned _batch = 0;
    bool _quit = false;
};

}  // namespace Engine
