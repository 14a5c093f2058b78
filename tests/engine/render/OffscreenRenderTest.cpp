// Draws small scenes through the real window back end offscreen and checks the pictures.

#include <gtest/gtest.h>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRun.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace {

using Engine::PixelBuffer;
using Engine::PixelRect;
using Engine::PrimitiveKind;

// Shares the primitive's mesh but makes a new material on every call, so objects built here have
// only their mesh in common. The position is the centre: a box of height 2 at y 1 stands on y 0.
Engine::GameObject& AddBox(Engine::Scene& scene, const char* name, glm::vec3 position,
                           glm::vec3 scale, glm::vec4 color,
                           PrimitiveKind kind = PrimitiveKind::Box) {
    auto& object = scene.CreateGameObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<Engine::MeshRenderer>(Engine::MeshFactory::Shared(kind),
                                              std::make_shared<Engine::Material>(color));
    return object;
}

// From 12 up and 12 back, a pitch of 45 degrees aims the camera straight at the world origin, so
// test objects belong around it. The object's name matters too, because a test looks the camera up
// as "Camera".
void AddCameraAndSun(Engine::Scene& scene) {
    auto& camera = scene.CreateGameObject("Camera");
    camera.GetTransform().SetPosition({0, 12, -12});
    camera.GetTransform().SetEulerAngles({45, 0, 0});
    camera.AddComponent<Engine::Camera>();
    auto& sun = scene.CreateGameObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Engine::DirectionalLight>();
}

/// Where a world point lands in the picture (top-left origin).
glm::ivec2 PicturePoint(const Engine::Camera& camera, glm::vec3 world, const PixelBuffer& picture) {
    // Screen y grows upwards while picture rows grow downwards, so the row is flipped: in a
    // picture 960 high, y 0 becomes row 959.
    glm::vec3 s = camera.WorldToScreenPoint(world);
    return {static_cast<int>(s.x), picture.Height() - 1 - static_cast<int>(s.y)};
}

PixelRect Around(glm::ivec2 p, int half) {
    return {p.x - half, p.y - half, p.x + half, p.y + half};
}

TEST(OffscreenRender, SceneAndInterfaceShowWhereTheyArePlaced) {
    // The macro skips or fails by returning from the function it stands in, so it has to be in the
    // test body itself and come before any set-up that needs GL.
    REQUIRE_OFFSCREEN_GL();
    Testing::TestRuntime rt;
    // Filled in by the build callback, which runs inside RunOffscreen. The camera belongs to the
    // scene in rt and is used again after the run to project world points, so rt must outlive
    // those checks.
    Engine::Camera* camera = nullptr;
    Engine::Image* fill = nullptr;
    auto result = Testing::RunOffscreen(rt, [&](Engine::Scene& scene) {
        AddCameraAndSun(scene);
        camera = scene.Find("Camera")->GetComponent<Engine::Camera>();
        // One unit thick and centred at -0.5, so its top surface is the plane y = 0 that the
        // ground samples below refer to.
        AddBox(scene, "Ground", {0, -0.5f, 0}, {40, 1, 40}, {0.3f, 0.6f, 0.25f, 1});
        AddBox(scene, "Red", {-3, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
        auto& blue = AddBox(scene, "Blue", {3, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.1f, 0.2f, 0.95f, 1},
                            PrimitiveKind::Sphere);
        auto& shadow = blue.AddComponent<Engine::BlobShadow>();
        // The sphere spans x 2.25 to 3.75 and the shadow 1.5 to 4.5. The sample at x 4 therefore
        // falls on shaded ground beside the sphere, not on the sphere.
        shadow.SetRadius(1.5f);
        shadow.SetOpacity(0.8f);
        // Hidden by the camera's mask.
        AddBox(scene, "Hidden", {0, 1, 4}, {2, 2, 2}, {1, 0, 1, 1}).SetLayer(7);
        camera->SetCullingMask(~(1u << 7));

        auto& canvasObject = scene.CreateGameObject("Canvas");
        // The root rectangle first, so children are laid out in it from the start.
        canvasObject.AddComponent<Engine::Canvas>().RootRect();
        auto& bar = scene.CreateGameObject("Bar", &canvasObject);
        auto& rect = bar.AddComponent<Engine::UiRect>();
        // Anchors from 0 to 1 in x stretch the bar over the canvas's full width, so a size delta
        // of 0 in x adds nothing to it. In y both anchors and the pivot sit at the bottom, which
        // makes 200 the height upwards from that edge.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 0});
        rect.SetPivot({0.5f, 0});
        rect.SetSizeDelta({0, 200});
        rect.SetAnchoredPosition({0, 0});
        fill = &bar.AddComponent<Engine::Image>();
        fill->SetColor({1, 0.85f, 0, 1});
        fill->SetType(Engine::ImageType::Filled);
        fill->SetFillAmount(0.5f);
        auto& title = scene.CreateGameObject("Title", &canvasObject);
        auto& titleRect = title.AddComponent<Engine::UiRect>();
        // Mirrors the bar at the top edge: with anchors and pivot at y 1, the 200 units of height
        // hang downwards.
        titleRect.SetAnchorMin({0, 1});
        titleRect.SetAnchorMax({1, 1});
        titleRect.SetPivot({0.5f, 1});
        titleRect.SetSizeDelta({0, 200});
        titleRect.SetAnchoredPosition({0, 0});
        auto& label = title.AddComponent<Engine::TextLabel>("KORVANE");
        label.SetFontSize(150);
        label.SetColor({1, 1, 1, 1});
    });
    // The picture is loaded only after exit code 0, so going on after a failure would test an
    // empty buffer.
    ASSERT_EQ(result.exitCode, 0);
    const PixelBuffer& picture = result.picture;
    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);
    EXPECT_GT(picture.DistinctColors(), 50u) << "the frame is blank";

    // Lighting changes how bright a surface looks, so the lit objects are recognised by a range of
    // hues instead of an exact colour. The red range runs through 0, from 345 up to 360 and on to
    // 15.
    auto red = PixelBuffer::Hue(345, 15, 0.6f);
    auto blue = PixelBuffer::Hue(215, 250, 0.6f);
    auto green = PixelBuffer::Hue(80, 140, 0.4f);
    auto magenta = PixelBuffer::Hue(285, 315, 0.6f);
    EXPECT_GT(picture.Fraction(Around(PicturePoint(*camera, {-3, 1, 0}, picture), 10), red), 0.9);
    EXPECT_GT(picture.Fraction(Around(PicturePoint(*camera, {3, 1, 0}, picture), 10), blue), 0.9);
    EXPECT_GT(picture.Fraction(Around(PicturePoint(*camera, {0, 0, -3}, picture), 10), green), 0.9);
    EXPECT_EQ(picture.Fraction(magenta), 0.0) << "a layer outside the culling mask was drawn";

    // The blob shadow darkens the ground beside the sphere.
    glm::dvec3 shaded = picture.MeanColor(Around(PicturePoint(*camera, {4, 0, 0}, picture), 3));
    // This point lies outside the blob's radius and away from both shapes. The shadow is judged
    // against this patch of the same ground, so the check doesn't depend on how bright the light
    // makes it.
    glm::dvec3 open = picture.MeanColor(Around(PicturePoint(*camera, {0, 0, -3}, picture), 3));
    EXPECT_LT(shaded.y, open.y * 0.9);

    // The bar is filled from the left to half its width; the sky shows at the top corners.
    auto yellow = PixelBuffer::Near({255, 217, 0}, 30);
    // The samples stop short of the fill's edge at column 270: this one covers columns 27 to 243
    // and the next 297 to 513, so a softened or slightly shifted edge doesn't matter.
    EXPECT_GT(picture.Fraction(PixelRect::Fractions(540, 960, 0.05f, 0.97f, 0.45f, 1), yellow),
              0.95);
    EXPECT_LT(picture.Fraction(PixelRect::Fractions(540, 960, 0.55f, 0.97f, 0.95f, 1), yellow),
              0.05);
    auto white = PixelBuffer::Near({255, 255, 255}, 20);
    // The share of white is bounded on both sides: too little means that no glyphs were drawn, too
    // much that their rectangles were filled solid.
    double text = picture.Fraction(PixelRect::Fractions(540, 960, 0, 0, 1, 0.1f), white);
    EXPECT_GT(text, 0.05) << "no title text";
    EXPECT_LT(text, 0.6) << "the title is a block, not glyphs";
}

// Runs five frames instead of the default two, so a warning repeated per frame would be counted
// five times rather than once. The scene has no camera; the interface is drawn without one.
TEST(OffscreenRender, UnknownSpritesAndFontsWarnOnceAndStillDraw) {
    REQUIRE_OFFSCREEN_GL();
    Testing::TestRuntime rt;
    // Has to exist before the run, since the warnings are logged while the frames are drawn.
    Engine::LogCapture log;
    auto result = Testing::RunOffscreen(
        rt,
        [&](Engine::Scene& scene) {
            auto& canvasObject = scene.CreateGameObject("Canvas");
            canvasObject.AddComponent<Engine::Canvas>().RootRect();
            auto& box = scene.CreateGameObject("Box", &canvasObject);
            box.AddComponent<Engine::UiRect>().SetSizeDelta({400, 400});
            box.AddComponent<Engine::Image>("no_such_sprite").SetColor({1, 0, 0, 1});
            auto& label = scene.CreateGameObject("Label", &canvasObject);
            label.AddComponent<Engine::UiRect>().SetSizeDelta({800, 200});
            label.AddComponent<Engine::TextLabel>("Hello").SetFont("NoSuchFont");
        },
        5);
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(log.Count(Engine::LogKind::Warning, "no_such_sprite"), 1);
    EXPECT_EQ(log.Count(Engine::LogKind::Warning, "NoSuchFont"), 1);
    // The missing sprite is a plain rectangle of the image's colour in the middle.
    EXPECT_GT(result.picture.Fraction({250, 430, 290, 440}, PixelBuffer::Near({255, 0, 0}, 10)),
              0.9);
}

// Compares a run of 10 units with one of 500. The units alternate between two colours and have
// their own material objects, so the draw calls stay equal only if instances are grouped by mesh
// and carry their colour themselves.
TEST(OffscreenRender, InstancedUnitsDoNotAddDrawCalls) {
    REQUIRE_OFFSCREEN_GL();
    auto drawCalls = [](int units) {
        // A new runtime for each run keeps the first run's units out of the second one's counts.
        Testing::TestRuntime rt;
        auto result = Testing::RunOffscreen(rt, [units](Engine::Scene& scene) {
            AddCameraAndSun(scene);
            AddBox(scene, "Ground", {0, -0.5f, 0}, {40, 1, 40}, {0.3f, 0.6f, 0.25f, 1});
            for (int i = 0; i < units; ++i) {
                // Rows of 25 along x, from -12 to 12; unit 499 is in column 24 of row 19, at z
                // 9.2.
                glm::vec3 p(static_cast<float>(i % 25) - 12.0f, 0.5f,
                            static_cast<float>(i / 25) * 0.8f - 6.0f);
                auto& unit = AddBox(scene, "Unit", p, {0.4f, 1, 0.4f},
                                    {i % 2 ? 0.9f : 0.1f, 0.2f, i % 2 ? 0.1f : 0.9f, 1},
                                    PrimitiveKind::Capsule);
                unit.AddComponent<Engine::BlobShadow>();
                auto& head = unit.CreateChild("Head");
                head.GetTransform().SetLocalPosition({0, 1.2f, 0});
                head.AddComponent<Engine::MeshRenderer>(
                    Engine::MeshFactory::Shared(PrimitiveKind::Sphere),
                    std::make_shared<Engine::Material>(glm::vec4(1, 0.8f, 0.6f, 1)));
            }
        });
        // EXPECT, because ASSERT can't be used in a lambda that returns a value. A failed run may
        // leave no frames, hence the empty statistics on the next line.
        EXPECT_EQ(result.exitCode, 0);
        return result.frames.empty() ? Engine::FrameStats{} : result.frames.back();
    };
    Engine::FrameStats few = drawCalls(10);
    Engine::FrameStats many = drawCalls(500);
    EXPECT_EQ(few.sceneDrawCalls, many.sceneDrawCalls);
    // Sky, boxes, capsules, spheres, shadows.
    EXPECT_EQ(many.sceneDrawCalls, 5);
    // The ground plus a body and a head per unit gives 1001. The sky and the blob shadows take
    // draw calls but are not counted as instances.
    EXPECT_EQ(many.instances, 1u + 500u * 2u);
}

}  // namespace
