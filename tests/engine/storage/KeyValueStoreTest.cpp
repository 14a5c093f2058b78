/*
 * Runs the key-value store against real files in temporary directories. A test builds a
 * TestRuntime over a directory, gets the store from Current(), changes it, and then reads the
 * files on disk or builds another runtime on the same directory. Saving happens on request, at
 * frame end, on focus loss or on quit, and a save keeps the one before it as the .bak file. Where
 * loading is expected to log, the log capture must exist before the runtime does. The last test
 * uses the directory class on its own, without a runtime.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Errors.h"
#include "engine/storage/DataDirectory.h"
#include "support/TestRuntime.h"

namespace {

// A missing file gives an empty string, because the iterator of an unopened stream already equals
// the end. The checks that search for a key then fail instead of throwing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed before the function returns and a runtime
// built next sees the whole text.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST(KeyValueStore, TypedValuesWithDefaultsSurviveARestart) {
    Testing::TempDir dir;
    {
        // The inner scope destroys this runtime before the second one opens the same directory, so
        // the later values can come only from disk.
        Testing::TestRuntime rt(dir.Path());
        auto& store = Engine::KeyValueStore::Current();
        EXPECT_EQ(store.GetInt("Level", 1), 1);
        store.SetInt("Level", 4);
        store.SetFloat("Currency_Soft", 12.5f);
        store.SetString("name", "Korvane");
        store.SetInt("temp", 1);
        store.DeleteKey("temp");
        EXPECT_FALSE(store.HasKey("temp"));
        EXPECT_EQ(store.GetFloat("Level", -1.0f), -1.0f);  // another kind reads as absent
        store.Save();
    }
    Testing::TestRuntime rt(dir.Path());
    auto& store = Engine::KeyValueStore::Current();
    // The default differs from the stored 4, so a lost value cannot pass for a loaded one.
    EXPECT_EQ(store.GetInt("Level", 1), 4);
    EXPECT_FLOAT_EQ(store.GetFloat("Currency_Soft"), 12.5f);
    EXPECT_EQ(store.GetString("name"), "Korvane");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Level"));
}

TEST(KeyValueStore, SavesAtTheEndOfTheFrameOfAChangeOnFocusLossAndOnQuit) {
    Testing::TempDir dir;
    const auto file = dir.Path() / Engine::KeyValueStore::kFileName;
    Testing::TestRuntime rt(dir.Path());
    auto& store = Engine::KeyValueStore::Current();
    store.SetInt("a", 1);
    // Setting a value changes memory only; the file first appears at the end of a frame.
    EXPECT_FALSE(std::filesystem::exists(file));
    rt.Step();  // a killed game keeps what changed up to its last frame
    EXPECT_NE(ReadFile(file).find("\"a\""), std::string::npos);
    store.SetInt("b", 2);
    // No frame runs between the change and the focus loss, so the write must come from the focus
    // change itself. The same holds for Quit below.
    rt.runtime.SetApplicationFocus(false);
    EXPECT_NE(ReadFile(file).find("\"b\""), std::string::npos);
    store.SetInt("c", 3);
    rt.runtime.Quit();
    EXPECT_NE(ReadFile(file).find("\"c\""), std::string::npos);
    // The file and its last good generation; no temporary file is left.
    std::set<std::string> names;
    // The whole directory is compared, so a leftover file of any name fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"preferences.json", "preferences.json.bak"}));
    // The three saves hold a, then a and b, then a, b and c. The backup is the second of them.
    EXPECT_NE(ReadFile(dir.Path() / "preferences.json.bak").find("\"b\""), std::string::npos);
}

// Every cut of the file is damage: with its last good generation beside it the store comes back
// with at most the last change lost; without one it starts empty. Either way the damaged file
// is kept aside and reported once.
TEST(KeyValueStore, AFileCutAtAnyByteIsSetAsideAndTheLastGoodGenerationRestored) {
    Testing::TempDir dir;
    const auto file = dir.Path() / Engine::KeyValueStore::kFileName;
    const auto backup = dir.Path() / "preferences.json.bak";
    {
        Testing::TestRuntime rt(dir.Path());
        auto& store = Engine::KeyValueStore::Current();
        // Two saves with different levels make the generations distinguishable: the backup holds
        // Level 3, the file Level 4 and the extra string.
        store.SetInt("Level", 3);
        store.SetFloat("Currency_Hard", 2.0f);
        store.Save();
        store.SetInt("Level", 4);
        store.SetString("s", "x");
        store.Save();
    }
    const std::string full = ReadFile(file);
    const std::string previous = ReadFile(backup);
    // The trailing newline carries nothing: cuts inside the JSON text must all be caught.
    const std::size_t json = full.find_last_not_of('\n') + 1;
    for (bool withBackup : {true, false}) {
        // Cut 0 is an empty file, which counts as damage too. The longest cut drops just the last
        // character of the JSON: with 50 characters and one newline, json is 50 and the last cut
        // keeps 49.
        for (std::size_t cut = 0; cut < json; ++cut) {
            // Each round starts from an empty directory. Otherwise a backup or a set-aside file
            // from the round before would change what is restored and which number the damaged
            // file gets.
            std::filesystem::remove_all(dir.Path());
            std::filesystem::create_directories(dir.Path());
            WriteFile(file, full.substr(0, cut));
            if (withBackup) WriteFile(backup, previous);
            Engine::LogCapture capture;
            Testing::TestRuntime rt(dir.Path());
            auto& store = Engine::KeyValueStore::Current();
            // A level of 3 can come only from the backup and 1 only from the default; 4 would mean
            // that the cut file was accepted.
            ASSERT_EQ(store.GetInt("Level", 1), withBackup ? 3 : 1) << "cut at " << cut;
            ASSERT_EQ(store.GetFloat("Currency_Hard"), withBackup ? 2.0f : 0.0f) << cut;
            ASSERT_EQ(capture.Count(Engine::LogKind::Warning, "preferences.json is damaged"), 1)
                << cut;
            ASSERT_TRUE(std::filesystem::exists(dir.Path() / "preferences.json.damaged-1")) << cut;
            // The directory also remembers what it set aside, for the game to tell the player,
            // with a flag for whether a backup took its place.
            auto told = rt.runtime.Data().TakeSetAsideFiles();
            ASSERT_EQ(told.size(), 1u) << cut;
            ASSERT_EQ(told[0].restored, withBackup) << cut;
            rt.Step();  // a restored store is written back whole
            // A store that started empty has no change to save, so the frame writes no file for
            // it.
            ASSERT_EQ(std::filesystem::exists(file), withBackup) << cut;
        }
    }
}

TEST(KeyValueStore, ABadEntryIsDroppedAndTheRestKept) {
    // Nine entries, of which three are good. The bad ones have an unknown kind, a value of the
    // wrong JSON type, two kinds at once, integers beyond the 32-bit limits of about 2.147 billion
    // either way, and a float above the largest finite one, about 3.4e38.
    const char* text = R"({"version":1,"values":{
        "Level":{"int":7}, "misspelt":{"itn":3}, "wrongType":{"int":"3"},
        "twoKinds":{"int":1,"float":2}, "tooBig":{"int":3000000000}, "tooSmall":{"int":-3000000000},
        "floatTooBig":{"float":1e39}, "Currency_Soft":{"float":12.5}, "name":{"string":"k"}}})";
    std::vector<std::string> dropped;
    auto values = Engine::KeyValueStore::Parse(text, &dropped);
    EXPECT_EQ(values.size(), 3u);
    // std::get throws when the variant holds another type, so this checks the kind along with the
    // value.
    EXPECT_EQ(std::get<int>(values.at("Level")), 7);
    EXPECT_EQ(std::get<float>(values.at("Currency_Soft")), 12.5f);
    EXPECT_EQ(dropped.size(), 6u);

    // Loaded from a file, each drop is a warning and the file is written back without it.
    Testing::TempDir dir;
    WriteFile(dir.Path() / Engine::KeyValueStore::kFileName, text);
    Engine::LogCapture capture;
    Testing::TestRuntime rt(dir.Path());
    EXPECT_EQ(Engine::KeyValueStore::Current().GetInt("Level"), 7);
    EXPECT_EQ(capture.Count(Engine::LogKind::Warning, "dropped a bad entry"), 6);
    // Dropping an entry counts as a change, so the next frame end saves the file without any call
    // to a setter.
    rt.Step();
    EXPECT_EQ(ReadFile(dir.Path() / Engine::KeyValueStore::kFileName).find("misspelt"),
              std::string::npos);
}

TEST(KeyValueStore, ShapesThatAreNoStoreAtAllAreRejected) {
    // Damage at the top level throws, unlike a bad entry: an array as the root, another version,
    // values missing or not an object, and text that is no JSON.
    const char* bad[] = {"[]", "{\"version\":2,\"values\":{}}", "{\"version\":1}",
                         "{\"version\":1,\"values\":[]}", "not json"};
    for (const char* text : bad)
        EXPECT_THROW(Engine::KeyValueStore::Parse(text), Engine::DataError) << text;
}

TEST(KeyValueStore, AValueOutOfItsRangeReadsAsItsDefaultAndIsLoggedOnce) {
    Testing::TestRuntime rt;
    auto& store = Engine::KeyValueStore::Current();
    Engine::LogCapture capture;
    store.SetInt("Level", -7);
    store.SetFloat("Currency_Soft", -5.0f);
    // Both the stored -7 and the stored -5 lie below their ranges. Three reads of each must give
    // the default every time but only one warning per key.
    const Engine::IntRange levels{1, 100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.GetInt("Level", 1, levels), 1);
        EXPECT_EQ(store.GetFloat("Currency_Soft", 0.0f, {0.0f, 1e30f}), 0.0f);
    }
    EXPECT_EQ(capture.Count(Engine::LogKind::Warning, "stored Level -7"), 1);
    EXPECT_EQ(capture.Count(Engine::LogKind::Warning, "stored Currency_Soft"), 1);
    // The upper limit belongs to the range, so 100 is returned as stored.
    store.SetInt("Level", 100);
    EXPECT_EQ(store.GetInt("Level", 1, levels), 100);
    EXPECT_EQ(store.GetInt("Absent", 5, levels), 5);
}

TEST(KeyValueStore, ADirectoryWhereTheFileShouldBeIsSetAsideAndSavingWorks) {
    Testing::TempDir dir;
    // A directory under the file's name can be neither read as text nor replaced by a file, so it
    // has to be moved away before a save can work.
    std::filesystem::create_directories(dir.Path() / "preferences.json");
    Engine::LogCapture capture;
    Testing::TestRuntime rt(dir.Path());
    auto& store = Engine::KeyValueStore::Current();
    EXPECT_EQ(capture.Count(Engine::LogKind::Warning, "not a readable file"), 1);
    store.SetInt("Level", 2);
    rt.Step();
    EXPECT_FALSE(store.SaveFailure());
    EXPECT_NE(ReadFile(dir.Path() / "preferences.json").find("Level"), std::string::npos);
}

TEST(KeyValueStore, AFailedSaveIsReportedAndRetriedUntilItWorks) {
    Testing::TempDir dir;
    const auto blocked = dir.Path() / "profile";
    // The data directory's own path is taken by a plain file, so it cannot be created and every
    // write below it fails.
    WriteFile(blocked, "a file where the directory should be");
    Engine::LogCapture capture;
    Testing::TestRuntime rt(blocked);
    auto& store = Engine::KeyValueStore::Current();
    store.SetInt("Level", 2);
    rt.Step();
    EXPECT_EQ(capture.Count(Engine::LogKind::Error, "cannot save the preferences"), 1);
    ASSERT_TRUE(store.SaveFailure());
    // The save may stop at the backup or at the main file, but only one of them may be recorded as
    // failed; the sum accepts either and rejects both.
    EXPECT_EQ(rt.runtime.Data().FailedWrites().count("preferences.json.bak") +
                  rt.runtime.Data().FailedWrites().count("preferences.json"),
              1u);
    rt.StepSeconds(5.0f);  // retried, still failing: reported once
    EXPECT_EQ(capture.Count(Engine::LogKind::Error, "cannot save the preferences"), 1);

    std::filesystem::remove(blocked);
    // The extra 0.1 s makes sure that a full retry wait passes after the path is freed, wherever
    // in the wait the last attempt fell.
    rt.StepSeconds(Engine::KeyValueStore::SAVE_RETRY_SECONDS + 0.1f);
    EXPECT_FALSE(store.SaveFailure());
    EXPECT_TRUE(rt.runtime.Data().FailedWrites().empty());
    EXPECT_NE(ReadFile(blocked / "preferences.json").find("Level"), std::string::npos);
}

TEST(DataDirectory, ReadsWritesAndRefusesPathsOutsideIt) {
    Testing::TempDir dir;
    // The nested directory does not exist yet: reading from it gives no text, and the first write
    // has to create it.
    Engine::DataDirectory data(dir.Path() / "nested");
    EXPECT_FALSE(data.ReadText("f.json"));
    data.WriteTextAtomic("f.json", "one");
    data.WriteTextAtomic("f.json", "two");
    EXPECT_EQ(*data.ReadText("f.json"), "two");
    EXPECT_TRUE(data.Exists("f.json"));
    data.AppendLine("log.jsonl", "{}");
    data.AppendLine("log.jsonl", "{}");
    EXPECT_EQ(*data.ReadText("log.jsonl"), "{}\n{}\n");
    EXPECT_EQ(data.MoveAside("f.json"), "f.json.damaged-1");
    // The last line has no newline. AppendLine must end it first, or the new entry would be glued
    // to the broken one and both would be unreadable.
    WriteFile(data.PathOf("log.jsonl"), "{}\n{\"cut");  // a crash in the middle of a line
    data.AppendLine("log.jsonl", "{}");
    EXPECT_EQ(*data.ReadText("log.jsonl"), "{}\n{\"cut\n{}\n");
    // The file was moved aside above, so there is nothing to delete and the result is false.
    EXPECT_FALSE(data.Delete("f.json"));
    EXPECT_THROW(data.PathOf("../escape"), std::invalid_argument);
    // This path would stay inside the directory, yet it is refused as well: a name may not contain
    // a subdirectory.
    EXPECT_THROW(data.PathOf("a/b"), std::invalid_argument);
}
