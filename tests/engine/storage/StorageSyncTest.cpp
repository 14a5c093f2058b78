#include "engine/storage/StorageSync.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "support/TestRuntime.h"

namespace {

// A flush that finishes only when the test says so, and a retry timer that only records.
struct FakeStorage {
    int started = 0;
    std::vector<int> retryDelays;
    Engine::StorageSync sync{
        {[this] { ++started; }, [this](int delay) { retryDelays.push_back(delay); }}};
};

}  // namespace

TEST(StorageSync, SavesDuringAFlushAreFlushedOnceRightAfterIt) {
    FakeStorage s;
    s.sync.Request();
    EXPECT_EQ(s.started, 1);
    s.sync.Request();
    s.sync.Request();
    EXPECT_EQ(s.started, 1);  // never two at once
    s.sync.Finished(true);
    EXPECT_EQ(s.started, 2);  // both later saves in one flush
    s.sync.Finished(true);
    EXPECT_EQ(s.started, 2);
    EXPECT_FALSE(s.sync.Unflushed());
    EXPECT_EQ(s.sync.Flushed(), 2u);
    s.sync.Finished(true);  // a stray report changes nothing
    EXPECT_EQ(s.sync.Flushed(), 2u);
}

TEST(StorageSync, AFailedFlushIsLoggedAndRetriedWithAGrowingWaitUntilItSucceeds) {
    Engine::LogCapture log;
    FakeStorage s;
    s.sync.Request();
    for (int failure = 0; failure < 7; ++failure) {
        s.sync.Finished(false, "QuotaExceededError");
        EXPECT_TRUE(s.sync.Unflushed());
        s.sync.Request();  // a save while waiting does not hurry the retry
        EXPECT_EQ(s.started, failure + 1);
        s.sync.RetryDue();
        EXPECT_EQ(s.started, failure + 2);
    }
    EXPECT_EQ(s.retryDelays, (std::vector<int>{1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    EXPECT_EQ(log.Count(Engine::LogKind::Warning, "QuotaExceededError"), 7);
    EXPECT_EQ(s.sync.FailuresInARow(), 7);
    s.sync.Finished(true);
    EXPECT_FALSE(s.sync.Unflushed());
    EXPECT_EQ(s.sync.FailuresInARow(), 0);
    EXPECT_TRUE(log.Contains("after 7 failed attempts"));
}

TEST(StorageSync, EveryChangeToTheDataDirectoryIsReported) {
    Testing::TempDir dir;
    Engine::DataDirectory data(dir.Path());
    int changes = 0;
    data.SetChangeListener([&] { ++changes; });
    data.WriteTextAtomic("a.json", "{}");
    EXPECT_EQ(changes, 1);
    data.AppendLine("log.txt", "line");
    EXPECT_EQ(changes, 2);
    data.MoveAside("a.json");
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(data.Delete("log.txt"));
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(data.Delete("log.txt"));  // nothing changed
    EXPECT_EQ(changes, 4);
}
