#include "engine/storage/BackedUpFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/DataDirectory.h"
#include "support/TestRuntime.h"

namespace {

ino_t InodeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// Each save keeps the generation before it beside the file; the backup is the earlier file
// itself under a second name, not a second write, and a text the file holds already is not
// written at all.
TEST(BackedUpFile, TheBackupIsTheFileBeforeAndUnchangedTextIsNotWrittenAgain) {
    Testing::TempDir dir;
    Engine::DataDirectory data(dir.Path());
    int changes = 0;
    data.SetChangeListener([&] { ++changes; });
    Engine::BackedUpFile file(data, "f.json");
    const auto main = dir.Path() / "f.json";
    const auto backup = dir.Path() / "f.json.bak";

    file.Save("one");  // no earlier generation: the first text is its own backup
    EXPECT_EQ(*data.ReadText("f.json"), "one");
    EXPECT_EQ(*data.ReadText("f.json.bak"), "one");
    file.Save("two");  // the backup holds "one" already
    EXPECT_EQ(*data.ReadText("f.json"), "two");
    EXPECT_EQ(*data.ReadText("f.json.bak"), "one");

    const ino_t second = InodeOf(main);
    file.Save("three");
    EXPECT_EQ(*data.ReadText("f.json"), "three");
    EXPECT_EQ(*data.ReadText("f.json.bak"), "two");
    EXPECT_EQ(InodeOf(backup), second);
    EXPECT_NE(InodeOf(main), second);

    const int before = changes;
    file.Save("three");
    EXPECT_EQ(changes, before);
    EXPECT_EQ(*data.ReadText("f.json.bak"), "two");

    // Gone from disk (or changed there behind the game's back), the same text is written again.
    std::filesystem::remove(main);
    file.Save("three");
    EXPECT_EQ(*data.ReadText("f.json"), "three");
    std::ofstream(main, std::ios::trunc) << "edited";
    file.Save("three");
    EXPECT_EQ(*data.ReadText("f.json"), "three");
    EXPECT_EQ(*data.ReadText("f.json.bak"), "three");  // the last good text, not the edit
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_TRUE(entry.path() == main || entry.path() == backup) << entry.path();
}

// A temporary file left by a crash may be a second name of a live file; a write that reused it
// in place would overwrite that file too.
TEST(BackedUpFile, AWriteNeverGoesThroughALeftoverTemporaryName) {
    Testing::TempDir dir;
    Engine::DataDirectory data(dir.Path());
    data.WriteTextAtomic("live.json", "keep");
    std::filesystem::create_hard_link(dir.Path() / "live.json", dir.Path() / "other.json.tmp");
    data.WriteTextAtomic("other.json", "new");
    EXPECT_EQ(*data.ReadText("live.json"), "keep");
    EXPECT_EQ(*data.ReadText("other.json"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other.json.tmp"));

    // No source to link: nothing changes and the caller is told.
    EXPECT_FALSE(data.LinkCopy("missing.json", "copy.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "copy.json"));
    EXPECT_TRUE(data.LinkCopy("live.json", "copy.json"));
    EXPECT_EQ(*data.ReadText("copy.json"), "keep");
}
