#include "engine/storage/ProfileLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/storage/DataDirectory.h"
#include "support/TestRuntime.h"

namespace {

// A child process that claims `dir`, says so on a pipe and waits to be killed. Returns its pid
// once it holds the profile (or failed to: then it has ended).
pid_t ChildHolding(const std::filesystem::path& dir, bool* claimed) {
    int ready[2];
    if (pipe(ready) != 0) ADD_FAILURE() << "pipe";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        Engine::DataDirectory data(dir);
        const char answer = data.ClaimWriter("kept by a test") ? 'n' : 'y';
        if (write(ready[1], &answer, 1) != 1 || answer != 'y') std::_Exit(3);
        for (;;)
            pause();
    }
    close(ready[1]);
    char answer = 0;
    *claimed = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
    return child;
}

}  // namespace

// One writer per profile: a second claim is refused and told who holds it, and a holder that
// dies however it dies (here SIGKILL, nothing closed) frees the profile at once.
TEST(ProfileLock, ASecondWriterIsRefusedAndADeadHolderBlocksNoOne) {
    Testing::TempDir dir;
    bool claimed = false;
    const pid_t child = ChildHolding(dir.Path(), &claimed);
    ASSERT_TRUE(claimed);

    Engine::DataDirectory second(dir.Path());
    std::optional<std::string> holder = second.ClaimWriter("autoplay");
    ASSERT_TRUE(holder);
    EXPECT_NE(holder->find("kept by a test, pid " + std::to_string(child) + ")"), std::string::npos)
        << *holder;
    EXPECT_FALSE(second.IsClaimed());

    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_FALSE(second.ClaimWriter("autoplay"));
    EXPECT_TRUE(second.IsClaimed());
    // Within one process too, each claim is its own: a second directory object is refused.
    Engine::DataDirectory third(dir.Path());
    EXPECT_TRUE(third.ClaimWriter("window"));
}

// The writer clears what killed runs left under the directory's own temporary names, of any
// process and of builds before per-process names, and nothing else.
TEST(ProfileLock, TheWriterRemovesLeftoverTemporaryFilesAndNothingElse) {
    Testing::TempDir dir;
    const std::set<std::string> leftovers = {"preferences.json.tmp",
                                             "UnitsData.json.bak.link",
                                             "preferences.json.4242.tmp",
                                             "UnitsData.json.bak.77.tmp",
                                             ".write-test",
                                             "analytics.jsonl.tmp"};
    const std::set<std::string> kept = {"preferences.json", "preferences.json.bak",
                                        "UnitsData.json.damaged-1", "notes.txt",
                                        Engine::ProfileLock::FILE_NAME};
    for (const std::string& name : leftovers)
        std::ofstream(dir.Path() / name) << "cut";
    for (const std::string& name : kept)
        std::ofstream(dir.Path() / name) << "keep";
    std::filesystem::create_directories(dir.Path() / "program-cache.tmp");

    Engine::DataDirectory data(dir.Path());
    data.WriteTextAtomic("UnitsData.json", "{}");  // a writer without the claim cleans nothing
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "preferences.json.tmp"));
    ASSERT_FALSE(data.ClaimWriter("autoplay"));
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        left.insert(entry.path().filename().string());
    std::set<std::string> expected = kept;
    expected.insert({"UnitsData.json", "program-cache.tmp"});
    EXPECT_EQ(left, expected);
}

// A run that goes on on a profile in use reads it and writes nothing at all, and no failure is
// recorded for what it did not write.
TEST(ProfileLock, AReadOnlyDirectoryReadsAndWritesNothing) {
    Testing::TempDir dir;
    std::ofstream(dir.Path() / "f.json") << "{\"kept\": 1}";
    Engine::DataDirectory data(dir.Path());
    data.SetReadOnly(true);
    int changes = 0;
    data.SetChangeListener([&] { ++changes; });
    EXPECT_EQ(*data.ReadText("f.json"), "{\"kept\": 1}");
    data.WriteTextAtomic("f.json", "{}");
    data.WriteTextAtomic("g.json", "{}");
    data.AppendLine("log.jsonl", "{}");
    EXPECT_FALSE(data.Delete("f.json"));
    EXPECT_THROW(data.MoveAside("f.json"), std::runtime_error);
    data.LinkCopy("f.json", "f.json.bak");
    EXPECT_EQ(*data.ReadText("f.json"), "{\"kept\": 1}");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(data.FailedWrites().empty());
}
