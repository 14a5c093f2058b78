// An idle screen draws nothing: with RendererOptions::skipUnchangedFrames, frames whose picture
// would be the last one's make no draw call, and any change (a moved object, a new text, another
// size of the window) is drawn at once.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRun.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace {

struct IdleRun {
    std::vector<Engine::FrameStats> frames;
    Engine::PixelBuffer picture;
    int exitCode = -1;
};

/// A still menu-like screen (a box in view, a panel and a title) for `frames` fixed steps;
/// `change` runs before each frame.
IdleRun RunStill(bool skip, int frames,
                 const std::function<void(Engine::Scene&, std::uint64_t)>& change) {
    Testing::TestRuntime rt;
    Testing::TempDir dir;
    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.frames = static_cast<std::uint64_t>(frames);
    options.fixedDt = 1.0f / 60.0f;
    options.screenshotPath = dir.Path() / "last.png";
    options.renderer.fontsDirectory = KORVANE_ASSETS_DIR "/fonts";
    options.renderer.skipUnchangedFrames = skip;
    options.onStart = [](Engine::Runtime& runtime) {
        int index = runtime.Scenes().RegisterScene("Still", [](Engine::Scene& scene) {
            auto& camera = scene.CreateGameObject("Camera");
            camera.GetTransform().SetPosition({0, 6, -8});
            camera.GetTransform().SetEulerAngles({30, 0, 0});
            camera.AddComponent<Engine::Camera>();
            auto& box = scene.CreateGameObject("Box");
            box.AddComponent<Engine::MeshRenderer>(
                Engine::MeshFactory::Shared(Engine::PrimitiveKind::Box),
                std::make_shared<Engine::Material>(glm::vec4(0.8f, 0.2f, 0.2f, 1.0f)));
            auto& canvas = scene.CreateGameObject("Canvas");
            canvas.AddComponent<Engine::Canvas>().RootRect();
            auto& panel = scene.CreateGameObject("Panel", &canvas);
            panel.AddComponent<Engine::UiRect>().SetSizeDelta({400, 200});
            panel.AddComponent<Engine::Image>().SetColor({0.1f, 0.1f, 0.3f, 1.0f});
            auto& title = scene.CreateGameObject("Title", &panel);
            title.AddComponent<Engine::UiRect>().SetSizeDelta({380, 120});
            title.AddComponent<Engine::TextLabel>("PLAY");
        });
        runtime.Scenes().LoadScene(index);
    };
    IdleRun run;
    options.beforeFrame = [&](Engine::Runtime& runtime, std::uint64_t frame) {
        if (Engine::Scene* scene = runtime.Scenes().ActiveScene()) change(*scene, frame);
    };
    options.afterFrame = [&](const Engine::FrameStats& stats) { run.frames.push_back(stats); };
    run.exitCode = Engine::SdlPlatform::Run(rt.runtime, options);
    if (run.exitCode == 0) run.picture = Engine::PixelBuffer::LoadPng(options.screenshotPath);
    return run;
}

/// Frames (by index) that made draw calls.
std::vector<std::size_t> DrawnFrames(const IdleRun& run) {
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
        EXPECT_EQ(run.frames[i].skipped, run.frames[i].drawCalls == 0) << "frame " << i;
        if (run.frames[i].drawCalls > 0) drawn.push_back(i);
    }
    return drawn;
}

// Two idle seconds at 60 frames a second, with one change of text and one move between them.
void TextAndMove(Engine::Scene& scene, std::uint64_t frame) {
    if (frame == 40) scene.Find("Title")->GetComponent<Engine::TextLabel>()->SetText("PAUSED");
    if (frame == 80) scene.Find("Box")->GetTransform().SetPosition({0.5f, 0, 0});
}

TEST(IdleFrames, AStillScreenDrawsOnlyWhenSomethingChanges) {
    REQUIRE_OFFSCREEN_GL();
    const IdleRun run = RunStill(true, 120, TextAndMove);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.frames.size(), 120u);
    // The first frame, the frame after each change, and nothing else.
    EXPECT_EQ(DrawnFrames(run), (std::vector<std::size_t>{0, 40, 80}));
    EXPECT_GT(run.frames[0].sceneDrawCalls, 0);
    EXPECT_EQ(run.frames[0].interfaceDrawCalls, 1);
}

TEST(IdleFrames, WithoutSkippingEveryFrameDrawsAndThePictureIsTheSame) {
    REQUIRE_OFFSCREEN_GL();
    const IdleRun skipping = RunStill(true, 100, TextAndMove);
    const IdleRun drawing = RunStill(false, 100, TextAndMove);
    ASSERT_EQ(drawing.exitCode, 0);
    ASSERT_EQ(skipping.exitCode, 0);
    EXPECT_EQ(DrawnFrames(drawing).size(), 100u);
    // The screenshot after idle frames is drawn again for the file: the same bytes either way.
    ASSERT_FALSE(skipping.picture.Empty());
    EXPECT_TRUE(skipping.picture.Bytes() == drawing.picture.Bytes());
}

TEST(IdleFrames, AnAnimatedFadeKeepsDrawing) {
    REQUIRE_OFFSCREEN_GL();
    // A panel fading for half a second: every frame of the fade differs, then it rests.
    const IdleRun run = RunStill(true, 60, [](Engine::Scene& scene, std::uint64_t frame) {
        if (frame >= 10 && frame < 40)
            scene.Find("Panel")->GetComponent<Engine::Image>()->SetColor(
                {0.1f, 0.1f, 0.3f, 1.0f - static_cast<float>(frame - 9) / 60.0f});
    });
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::size_t> expected{0};
    for (std::size_t i = 10; i < 40; ++i)
        expected.push_back(i);
    EXPECT_EQ(DrawnFrames(run), expected);
}

}  // namespace
