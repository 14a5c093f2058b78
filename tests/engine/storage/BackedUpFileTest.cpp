#include "engine/storage/BackedUpFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/ContentSeal.h"
#include "engine/storage/DataDirectory.h"
#include "support/TestRuntime.h"

namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A parser that takes any JSON object, as a store that drops what it does not know would.
auto ParseInto(nlohmann::json& parsed) {
    return [&parsed](const std::string& text) {
        parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
    };
}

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
    const auto temporary = dir.Path() / Engine::DataDirectory::TemporaryName("other.json");
    std::filesystem::create_hard_link(dir.Path() / "live.json", temporary);
    data.WriteTextAtomic("other.json", "new");
    EXPECT_EQ(*data.ReadText("live.json"), "keep");
    EXPECT_EQ(*data.ReadText("other.json"), "new");
    EXPECT_FALSE(std::filesystem::exists(temporary));

    // No source to link: nothing changes and the caller is told.
    EXPECT_FALSE(data.LinkCopy("missing.json", "copy.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "copy.json"));
    EXPECT_TRUE(data.LinkCopy("live.json", "copy.json"));
    EXPECT_EQ(*data.ReadText("copy.json"), "keep");
}

// A generation changed on disk in a way that still parses is not the game's: it is set aside as
// damage, the last good copy is restored (the player told once), and the next saves never make
// it the last good copy. A file written before checksums loads as it always did.
TEST(BackedUpFile, AGenerationTheGameDidNotWriteIsDamageEvenWhenItParses) {
    const std::string first = "{\n  \"TotalLevelsCompleted\": 4,\n  \"Level\": 2\n}\n";
    const std::string second = "{\n  \"TotalLevelsCompleted\": 5,\n  \"Level\": 3\n}\n";
    struct Case {
        const char* what;
        std::string (*edit)(const std::string& saved);
        bool restored;
    };
    const Case cases[] = {
        {"a renamed key",
         [](const std::string& t) {
             return Replace(t, "TotalLevelsCompleted", "TotalLevelsCompletes");
         },
         true},
        {"a changed number", [](const std::string& t) { return Replace(t, ": 5", ": 9"); }, true},
        {"laid out again",
         [](const std::string& t) { return Replace(t, "\n  \"Level", " \"Level"); }, true},
        {"a forged checksum",
         [](const std::string& t) { return Replace(t, "fnv1a64:", "fnv1a64:0"); }, true},
        {"written before checksums",
         [](const std::string& t) { return Engine::ContentSeal::Open(t).content; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::TempDir dir;
        Engine::DataDirectory data(dir.Path());
        {
            Engine::BackedUpFile file(data, "f.json");
            file.Save(first);
            file.Save(second);
        }
        const std::string saved = *data.ReadText("f.json");
        ASSERT_EQ(Engine::ContentSeal::Open(saved).state, Engine::ContentSeal::State::Intact);
        EXPECT_EQ(Engine::ContentSeal::Open(saved).content, second);
        const std::string edited = c.edit(saved);
        ASSERT_NE(edited, saved);
        std::ofstream(dir.Path() / "f.json", std::ios::trunc) << edited;
        if (!c.restored)  // and its backup, by the same older build
            std::ofstream(dir.Path() / "f.json.bak", std::ios::trunc) << first;

        Engine::LogCapture capture;
        Engine::BackedUpFile file(data, "f.json");
        nlohmann::json parsed;
        const auto result = file.Load(ParseInto(parsed));
        if (!c.restored) {
            EXPECT_EQ(result, Engine::BackedUpFile::LoadResult::Loaded);
            EXPECT_EQ(parsed.value("TotalLevelsCompleted", 0), 5);
            EXPECT_TRUE(data.TakeSetAsideFiles().empty());
            continue;
        }
        EXPECT_EQ(result, Engine::BackedUpFile::LoadResult::Restored);
        EXPECT_EQ(parsed.value("TotalLevelsCompleted", 0), 4);  // the last good copy
        EXPECT_EQ(capture.Count(Engine::LogKind::Warning, "checksum does not match"), 1);
        const auto setAside = data.TakeSetAsideFiles();
        ASSERT_EQ(setAside.size(), 1u);
        EXPECT_TRUE(setAside[0].restored);
        EXPECT_EQ(*data.ReadText(setAside[0].asideName), edited);  // kept, not lost
        // Saving on keeps the good copy as the backup, never the edited text.
        const std::string third = "{\n  \"TotalLevelsCompleted\": 6\n}\n";
        file.Save(third);
        EXPECT_EQ(Engine::ContentSeal::Open(*data.ReadText("f.json.bak")).content, first);
        EXPECT_EQ(Engine::ContentSeal::Open(*data.ReadText("f.json")).content, third);
    }
}

// A failed backup write is retried by the next save, and once it has gone through (as a second
// name of the file) the failure is over: the directory no longer reports it.
TEST(BackedUpFile, ABackupThatFailedAndThenWorkedIsNoLongerAFailure) {
    Testing::TempDir dir;
    Engine::DataDirectory data(dir.Path());
    Engine::BackedUpFile file(data, "f.json");
    file.Save("{\"n\": 1}\n");
    file.Save("{\"n\": 2}\n");
    // Every way to the backup blocked: its temporary name is taken by a directory in use.
    const auto blocked = dir.Path() / Engine::DataDirectory::TemporaryName("f.json.bak");
    std::filesystem::create_directories(blocked / "busy");
    EXPECT_THROW(file.Save("{\"n\": 3}\n"), std::runtime_error);
    EXPECT_EQ(data.FailedWrites().count("f.json.bak"), 1u);
    EXPECT_EQ(Engine::ContentSeal::Open(*data.ReadText("f.json")).content, "{\"n\": 2}\n");

    std::filesystem::remove_all(blocked);
    file.Save("{\"n\": 3}\n");
    EXPECT_EQ(Engine::ContentSeal::Open(*data.ReadText("f.json.bak")).content, "{\"n\": 2}\n");
    EXPECT_EQ(Engine::ContentSeal::Open(*data.ReadText("f.json")).content, "{\"n\": 3}\n");
    EXPECT_TRUE(data.FailedWrites().empty()) << data.FailedWrites().begin()->second;
    EXPECT_EQ(data.RecoveredFailures(), 1);
}
