#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Errors.h"
#include "engine/storage/DataDirectory.h"
#include "support/TestRuntime.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST(KeyValueStore, TypedValuesWithDefaultsSurviveARestart) {
    Testing::TempDir dir;
    {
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
    EXPECT_EQ(store.GetInt("Level", 1), 4);
    EXPECT_FLOAT_EQ(store.GetFloat("Currency_Soft"), 12.5f);
    EXPECT_EQ(store.GetString("name"), "Korvane");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Level"));
}

TEST(KeyValueStore, SavesOnFocusLossAndOnQuitWithoutLeavingATemporaryFile) {
    Testing::TempDir dir;
    const auto file = dir.Path() / Engine::KeyValueStore::kFileName;
    Testing::TestRuntime rt(dir.Path());
    auto& store = Engine::KeyValueStore::Current();
    store.SetInt("a", 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    rt.runtime.SetApplicationFocus(true);
    EXPECT_FALSE(std::filesystem::exists(file));
    rt.runtime.SetApplicationFocus(false);
    EXPECT_NE(ReadFile(file).find("\"a\""), std::string::npos);
    store.SetInt("b", 2);
    rt.runtime.Quit();
    EXPECT_NE(ReadFile(file).find("\"b\""), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(KeyValueStore, AFileCutAtAnyByteIsSetAsideAndTheStoreStartsEmpty) {
    Testing::TempDir dir;
    const auto file = dir.Path() / Engine::KeyValueStore::kFileName;
    {
        Testing::TestRuntime rt(dir.Path());
        auto& store = Engine::KeyValueStore::Current();
        store.SetInt("Level", 3);
        store.SetFloat("Currency_Hard", 2.0f);
        store.SetString("s", "x");
        store.Save();
    }
    const std::string full = ReadFile(file);
    // The trailing newline carries nothing: cuts inside the JSON text must all be caught.
    const std::size_t json = full.find_last_not_of('\n') + 1;
    for (std::size_t cut = 0; cut < json; ++cut) {
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        WriteFile(file, full.substr(0, cut));
        Engine::LogCapture capture;
        Testing::TestRuntime rt(dir.Path());
        auto& store = Engine::KeyValueStore::Current();
        ASSERT_FALSE(store.HasKey("Level")) << "cut at " << cut;
        ASSERT_EQ(capture.Count(Engine::LogKind::Warning, "damaged preferences file"), 1) << cut;
        ASSERT_TRUE(std::filesystem::exists(dir.Path() / "preferences.json.damaged-1")) << cut;
        ASSERT_FALSE(std::filesystem::exists(file)) << cut;
    }
}

TEST(KeyValueStore, WrongShapesAreRejected) {
    const char* bad[] = {"[]", "{\"version\":2,\"values\":{}}", "{\"version\":1}",
                         "{\"version\":1,\"values\":{\"k\":{\"int\":\"3\"}}}",
                         "{\"version\":1,\"values\":{\"k\":{\"int\":1,\"float\":2}}}"};
    for (const char* text : bad)
        EXPECT_THROW(Engine::KeyValueStore::Parse(text), Engine::DataError) << text;
}

TEST(DataDirectory, ReadsWritesAndRefusesPathsOutsideIt) {
    Testing::TempDir dir;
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
    EXPECT_FALSE(data.Delete("f.json"));
    EXPECT_THROW(data.PathOf("../escape"), std::invalid_argument);
    EXPECT_THROW(data.PathOf("a/b"), std::invalid_argument);
}
