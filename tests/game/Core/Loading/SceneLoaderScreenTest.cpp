/*
 * Tests the loading screen and the loader behind it: the percentage text, the progress values of a
 * load split into weighted steps, and the real start of the game through the screen. The last two
 * advance the runtime frame by frame, since a load moves on with the frames, and look at the
 * progress after each one.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavWorld.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Loading/SceneLoaderScreen.h"
#include "game/Scenes/LoaderScene.h"
#include "support/TestRuntime.h"

using namespace Korvane;

namespace {

TEST(SceneLoaderScreen, ShowsWholePercentagesWithTiesToEven) {
    // The fractions in eighths are exact in binary, so 12.5 and 37.5 are true ties and go to the
    // even 12 and 38. 0.999 already shows 100% before the load is done.
    for (auto [progress, text] : {std::pair{0.0f, "0%"},
                                  {0.125f, "12%"},
                                  {0.375f, "38%"},
                                  {0.5f, "50%"},
                                  {0.999f, "100%"},
                                  {1.0f, "100%"}})
        EXPECT_EQ(Core::SceneLoaderScreen::FormatProgress(progress), text) << progress;
}

TEST(SceneLoaderScreen, ProgressRisesToOneThenTheStepsLeaveInOrder) {
    Testing::TestRuntime rt;
    rt.Empty();
    std::vector<std::string> ran;
    rt.runtime.Scenes().RegisterScene("Game", [&](Engine::Scene& s) {
        ran.push_back("assemble");
        s.CreateGameObject("GameRoot");
    });
    Engine::SceneLoader::Current().SetPreparation(
        "Game",
        {{"a", 1.0f, [&] { ran.push_back("a"); }}, {"b", 3.0f, [&] { ran.push_back("b"); }}},
        {{"c", 2.0f, [&] { ran.push_back("c"); }}});
    auto operation = Engine::SceneLoader::Current().LoadSceneAdditiveAsync("Game");
    // One reading before the loop and one after each frame: 1/8, 4/8, 6/8 and 8/8 follow 0 if a
    // single step runs per frame.
    std::vector<float> progress{operation->Progress()};
    while (!operation->IsDone()) {
        rt.Step();
        progress.push_back(operation->Progress());
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "assemble", "c"})) << "one step a frame";
    // Weights 1, 3, 2 (the assembly) and 2 of 8.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.125f, 0.5f, 0.75f, 1.0f}));
    EXPECT_NE(rt.runtime.Scenes().ActiveScene()->Find("GameRoot"), nullptr) << "joined the scene";
}

TEST(SceneLoaderScreen, TheGameStartsThroughItAndItsObjectsGoTwoSecondsAfterTheLoad) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = Scenes::StartThroughLoader(rt.runtime);
    auto* loader = scene.FindObjectOfType<Core::SceneLoaderScreen>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->ProgressTextBox->Text(), "0%");
    Engine::Ref<Engine::GameObject> loaderObject = &loader->gameObject();
    Engine::Ref<Engine::Image> bar = loader->ProgressBar.Get();

    const float dt = 1.0f / 60;
    float shown = 0.0f, time = 0.0f, loadedAt = -1.0f;
    bool risingOnly = true;
    // The limit of 5 seconds stops the wait for a load that does not complete; loadedAt then stays
    // at -1 and the assertion below fails.
    while (loadedAt < 0.0f && time < 5.0f) {
        rt.Step(1, dt);
        time += dt;
        risingOnly &= bar->FillAmount() >= shown;
        shown = bar->FillAmount();
        // The order matters: the dispatcher is dereferenced without a check of its own, so the
        // loaded test must come first and cut the expression short.
        if (Scenes::IsBattleLoaded(scene) && Engine::NavWorld::Current().Mesh().IsUpToDate() &&
            scene.FindObjectOfType<Core::LevelDispatcher>()->CurrentLevel())
            loadedAt = time;
    }
    ASSERT_GT(loadedAt, 0.5f) << "it waits half a second before loading";
    EXPECT_TRUE(risingOnly);
    EXPECT_GT(shown, 0.3f);
    // 1.9 s and then 0.3 s more put one check on each side of the two-second mark.
    rt.StepSeconds(1.9f, dt);
    EXPECT_TRUE(loaderObject) << "still fading";
    EXPECT_LT(loaderObject->GetComponent<Engine::OpacityGroup>()->Opacity(), 0.1f);
    rt.StepSeconds(0.3f, dt);
    EXPECT_FALSE(loaderObject) << "its objects are gone";
    EXPECT_EQ(scene.FindObjectOfType<Core::SceneLoaderScreen>(true), nullptr);
    EXPECT_TRUE(Scenes::IsBattleLoaded(*rt.runtime.Scenes().ActiveScene())) << "the game stays";
}

}  // namespace
