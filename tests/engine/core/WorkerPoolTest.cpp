/*
 * Checks that a pool runs each job exactly once while it is resized up and down between runs. Run
 * must not return before its jobs are done, since the counts are read straight after it.
 */
#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace Engine;

TEST(WorkerPoolTest, EveryJobRunsOnceOnAnyNumberOfThreads) {
    WorkerPool pool;
    for (int threads : {1, 3, 8, 2}) {
        pool.SetThreads(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (int jobs : {0, 1, 7, 1000}) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(jobs));
            // Bad worker indices are counted on the workers and checked on the test's thread.
            std::atomic<int> badWorker{0};
            pool.Run(jobs, [&](int job, int worker) {
                runs[static_cast<std::size_t>(job)]++;
                if (worker < 0 || worker >= threads) badWorker++;
            });
            for (int j = 0; j < jobs; ++j)
                EXPECT_EQ(runs[static_cast<std::size_t>(j)].load(), 1) << threads << " " << j;
            EXPECT_EQ(badWorker.load(), 0);
        }
    }
    pool.SetThreads(0);
    EXPECT_EQ(pool.Threads(), 1);
}
