/*
 * Shares out numbered jobs among the calling thread and waiting workers. Run publishes a batch
 * under the mutex, wakes the workers and drains jobs itself; each participant takes the next index
 * until none is left. Run returns once _busy is back to zero. Run and SetThreads are meant for one
 * calling thread at a time.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>

namespace Engine {

namespace {

bool HasThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

}  // namespace

WorkerPool::WorkerPool(int threads) {
    Start(threads);
}

WorkerPool::~WorkerPool() {
    Stop();
}

void WorkerPool::SetThreads(int threads) {
    threads = HasThreads() ? std::max(1, threads) : 1;
    if (threads == Threads()) return;
    Stop();
    Start(threads);
}

void WorkerPool::Start(int threads) {
    threads = HasThreads() ? std::max(1, threads) : 1;
    _quit = false;
    // Starts at 1 because the caller is worker 0: four workers mean three threads.
    for (int w = 1; w < threads; ++w)
        _threads.emplace_back([this, w] { Work(w); });
}

void WorkerPool::Stop() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock so that a worker about to sleep cannot miss the wake-up.
        _quit = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads)
        t.join();
    _threads.clear();
}

void WorkerPool::Drain(int worker) {
    for (;;) {
        int job;
        {
            std::lock_guard lock(_mutex);
            if (_next >= _jobs) return;
            // Only the index is taken under the lock; the job runs outside it, so jobs can
            // overlap.
            job = _next++;
        }
        (*_job)(job, worker);
    }
}

void WorkerPool::Work(int worker) {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _quit || _batch != seen; });
            if (_quit) return;
            // Joining the batch and raising _busy happen under one lock, so Run cannot see zero
            // while this worker may still take a job. A worker that wakes late finds _next >=
            // _jobs and drains nothing.
            seen = _batch;
            ++_busy;
        }
        Drain(worker);
        {
            std::lock_guard lock(_mutex);
            --_busy;
        }
        _done.notify_one();
    }
}

void WorkerPool::Run(int jobs, const Job& fn) {
    if (jobs <= 0) return;
    if (_threads.empty() || jobs == 1) {
        for (int j = 0; j < jobs; ++j)
            fn(j, 0);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _job = &fn;
        _jobs = jobs;
        _next = 0;
        ++_batch;
    }
    _wake.notify_all();
    Drain(0);
    std::unique_lock lock(_mutex);
    // Every job has been taken; wait for the workers still finishing theirs.
    _done.wait(lock, [&] { return _busy == 0; });
    _job = nullptr;
    _jobs = 0;
}

}  // namespace Engine
