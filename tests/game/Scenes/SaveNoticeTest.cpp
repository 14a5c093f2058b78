/*
 * Damages the preferences file on disk, opens the battle scene on it and reads the note the player
 * is shown. One case leaves a backup beside the damaged file and expects the restored text, the
 * other has none and expects the lost text. A sound save must show nothing.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/DataDirectory.h"
#include "engine/ui/TextLabel.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "game/Visual/SaveNoticeView.h"
#include "support/TestRuntime.h"

using namespace Korvane;

namespace {

// The note as the player sees it after the scene opened on its main menu: its text, or empty
// while hidden.
std::string NoteShown(Testing::TestRuntime& rt) {
    Engine::Scene& scene =
        rt.Load([](Engine::Scene& s) { Scenes::BuildBattleScene(s, GameAssets::Shared()); });
    rt.Step(30);
    auto* view = scene.FindObjectOfType<Visual::SaveNoticeView>(true);
    if (!view || !view->Note || !view->Note->ActiveInHierarchy()) return "";
    return view->Text->Text();
}

}  // namespace

TEST(SaveNotice, ADamagedSaveIsToldOnceOnTheMainMenu) {
    const struct {
        bool backup;
        const char* expected;
    } cases[] = {{true, Visual::SaveNoticeView::RESTORED_TEXT},
                 {false, Visual::SaveNoticeView::LOST_TEXT}};
    for (const auto& c : cases) {
        Testing::TempDir dir;
        // The JSON breaks off inside a key, as a half-written file would.
        std::ofstream(dir.Path() / "preferences.json") << R"({"version":1,"values":{"Lev)";
        if (c.backup)
            std::ofstream(dir.Path() / "preferences.json.bak")
                << R"({"version":1,"values":{"Level":{"int":3}}})";
        // Created after the files are written, since it must find the damaged save when it opens
        // the directory.
        Testing::TestRuntime rt(dir.Path());
        EXPECT_EQ(NoteShown(rt), c.expected) << c.backup;
        EXPECT_EQ(NoteShown(rt), "") << "the scene loaded again tells it no more";
    }
}

TEST(SaveNotice, ASoundSaveShowsNoNote) {
    Testing::TestRuntime rt;
    EXPECT_EQ(NoteShown(rt), "");
}
