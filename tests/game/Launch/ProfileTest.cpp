// A profile has one writer, and what it saved comes back whole: processes started together on one
// profile, a fresh start on a profile in use, and saved files changed in ways that still parse.

#include "game/Launch/Profile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Autoplay/AutoplayRunner.h"
#include "game/Core/Catalogue/UnitDataArray.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Misc/JsonFileWriter.h"
#include "game/Scenes/GameAssets.h"
#include "support/TestRuntime.h"

using namespace Korvane;

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// How one autoplay process ended: its exit status and what it said.
struct ChildRun {
    pid_t pid = 0;
    int fd = -1;
    int exitCode = -1;
    std::string said;
};

// Starts an autoplay of `levels` levels on `dir` in a child process that waits for `go`.
ChildRun StartAutoplay(const std::filesystem::path& dir, int levels, int go) {
    int result[2];
    if (pipe(result) != 0) ADD_FAILURE() << "pipe";
    std::fflush(nullptr);
    ChildRun run;
    run.pid = fork();
    if (run.pid == 0) {
        close(result[0]);
        Engine::Log::SetConsoleEnabled(false);
        char byte = 0;
        if (read(go, &byte, 1) != 1) std::_Exit(4);
        Autoplay::AutoplayOptions options;
        options.levels = levels;
        options.dataDirectory = dir;
        std::ostringstream report, text;
        int code = 0;
        std::string said;
        try {
            Autoplay::AutoplaySummary summary = Autoplay::RunAutoplay(options, report, text);
            said = "played " + std::to_string(summary.levels.size());
            if (!summary.saveFailure.empty()) {
                said += "; not saved: " + summary.saveFailure;
                code = 1;
            }
        } catch (const std::exception& e) {
            said = e.what();
            code = 1;
        }
        if (write(result[1], said.data(), said.size()) < 0) std::_Exit(3);
        std::_Exit(code);
    }
    close(result[1]);
    run.fd = result[0];
    return run;
}

void Finish(ChildRun& run) {
    char buffer[1024];
    ssize_t got = 0;
    while ((got = read(run.fd, buffer, sizeof buffer)) > 0)
        run.said.append(buffer, static_cast<std::size_t>(got));
    close(run.fd);
    int status = 0;
    waitpid(run.pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int LevelsStored(const std::filesystem::path& dir) {
    auto values = Engine::KeyValueStore::Parse(ReadAll(dir / Engine::KeyValueStore::kFileName));
    int levels = 0;
    for (const char* key :
         {Core::LevelDispatcher::TOTAL_COMPLETED_KEY, Core::LevelDispatcher::TOTAL_LOST_KEY})
        if (auto it = values.find(key); it != values.end()) levels += std::get<int>(it->second);
    return levels;
}

}  // namespace

// Two autoplays started together on one profile: one plays and keeps every level it played;
// the other is refused at once, naming the one that plays, and says it failed. Nothing is lost
// without a word.
TEST(Profile, TwoAutoplaysStartedTogetherOnOneProfileLoseNothingSilently) {
    GameAssets::Shared();  // loaded once, before the children
    Testing::TempDir dir;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    ChildRun runs[] = {StartAutoplay(dir.Path(), 2, go[0]), StartAutoplay(dir.Path(), 2, go[0])};
    close(go[0]);
    ASSERT_EQ(write(go[1], "gg", 2), 2);  // both at once
    close(go[1]);
    int levelsOfSucceededRuns = 0;
    for (ChildRun& run : runs) {
        Finish(run);
        if (run.exitCode == 0) levelsOfSucceededRuns += 2;
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("run " + std::to_string(i) + " said: " + runs[i].said);
        if (runs[i].exitCode == 0) continue;
        EXPECT_EQ(runs[i].exitCode, 1);
        EXPECT_NE(runs[i].said.find("is in use by"), std::string::npos);
        EXPECT_NE(runs[i].said.find("pid " + std::to_string(runs[1 - i].pid)), std::string::npos);
    }
    EXPECT_GT(levelsOfSucceededRuns, 0) << runs[0].said << " / " << runs[1].said;
    // One after the other (a run that ended before the other began) both count; together, only
    // the one that played.
    EXPECT_EQ(LevelsStored(dir.Path()), levelsOfSucceededRuns)
        << runs[0].said << " / " << runs[1].said;
}

// A fresh start on a profile another process plays on moves nothing of it aside.
TEST(Profile, AFreshStartOnAProfileInUseIsRefusedAndTouchesNothing) {
    Testing::TempDir dir;
    WriteAll(dir.Path() / Engine::KeyValueStore::kFileName, "{\"version\":1,\"values\":{}}\n");
    Engine::DataDirectory holder(dir.Path());
    ASSERT_FALSE(holder.ClaimWriter("window"));
    Autoplay::AutoplayOptions options;
    options.dataDirectory = dir.Path();
    options.fresh = true;
    std::ostringstream out;
    try {
        Autoplay::RunAutoplay(options, out);
        ADD_FAILURE() << "played on a profile in use";
    } catch (const Launch::ProfileInUse& e) {
        EXPECT_NE(std::string(e.what()).find("(window, pid " + std::to_string(getpid()) + ")"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / Engine::KeyValueStore::kFileName));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / Launch::PREVIOUS_PROFILE_FOLDER));
}

// A saved file changed in a way that still parses (a renamed key of the preferences, a renamed
// field of a unit's record) is damage: the last good copy comes back, the player is told once,
// and the next save keeps that copy as the backup instead of the changed text.
TEST(Profile, ARenamedKeyOrFieldRestoresTheLastGoodCopy) {
    {
        SCOPED_TRACE("preferences.json");
        Testing::TempDir dir;
        const auto file = dir.Path() / Engine::KeyValueStore::kFileName;
        {
            Testing::TestRuntime rt(dir.Path());
            Engine::KeyValueStore::Current().SetInt("TotalLevelsCompleted", 7);
            rt.Step();
            Engine::KeyValueStore::Current().SetInt("TotalLevelsCompleted", 8);
            rt.Step();
        }
        WriteAll(file,
                 Replace(ReadAll(file), "\"TotalLevelsCompleted\"", "\"TotalLevelsCompletes\""));
        Testing::TestRuntime rt(dir.Path());
        EXPECT_EQ(Engine::KeyValueStore::Current().GetInt("TotalLevelsCompleted", 0), 7);
        EXPECT_FALSE(Engine::KeyValueStore::Current().HasKey("TotalLevelsCompletes"));
        const auto told = rt.runtime.Data().TakeSetAsideFiles();
        EXPECT_EQ(told.size(), 1u);
        EXPECT_TRUE(!told.empty() && told[0].restored);
        // The restored store is written back, then saved on.
        rt.Step();
        Engine::KeyValueStore::Current().SetInt("Level", 2);
        rt.Step();
        EXPECT_EQ(ReadAll(file.string() + ".bak").find("TotalLevelsCompletes"), std::string::npos);
        EXPECT_EQ(Engine::KeyValueStore::Current().GetInt("TotalLevelsCompleted", 0), 7);
    }
    {
        SCOPED_TRACE("UnitsData.json");
        Testing::TempDir dir;
        Engine::DataDirectory data(dir.Path());
        const auto file = dir.Path() / "UnitsData.json";
        Core::UnitDataArray saved;
        saved.DataArray = {Core::UnitData(1, true), Core::UnitData(2, true)};
        saved.DataArray[1].Level = 6;
        {
            Misc::JsonFileWriter writer(Core::UnitsDataProvider::FILE_NAME, data);
            writer.SerializeData(saved);
            saved.DataArray[1].Level = 7;
            writer.SerializeData(saved);
        }
        // The second record's level, renamed.
        const std::string text = ReadAll(file);
        const std::size_t second = text.find("\"Id\": 2");
        ASSERT_NE(second, std::string::npos);
        WriteAll(file,
                 text.substr(0, second) + Replace(text.substr(second), "\"Level\"", "\"Levels\""));

        Misc::JsonFileWriter writer(Core::UnitsDataProvider::FILE_NAME, data);
        Core::UnitDataArray loaded;
        EXPECT_EQ(writer.Load([&](const Core::ConfigReader::Node& root) {
            loaded = Core::UnitDataArray::Read(root);
        }),
                  Engine::BackedUpFile::LoadResult::Restored);
        ASSERT_EQ(loaded.DataArray.size(), 2u);
        EXPECT_EQ(loaded.DataArray[1].Level, 6);  // the last good copy, not level 1
        EXPECT_EQ(data.TakeSetAsideFiles().size(), 1u);
        writer.SerializeData(loaded);
        EXPECT_EQ(ReadAll(file.string() + ".bak").find("Levels"), std::string::npos);
    }
}
