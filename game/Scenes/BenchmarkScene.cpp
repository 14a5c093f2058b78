/*
 * Sets up a crowd test: a flat navigable square, a grid of waypoints, one character template and a
 * spawner that ties them together, with a label and two buttons on top. Register stores Build with
 * the scene manager, and Build calls the part functions in order, since the spawner needs the
 * waypoints and the template. The buttons call straight into the spawner, while the label is fed
 * by a view that knows both the text and the spawner.
 */
#include "game/Scenes/BenchmarkScene.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Benchmark/StickmanSpawnView.h"

namespace Korvane {

using namespace Engine;

// The options are captured by value, so the caller's copy may go away before the scene is loaded,
// and a repeated load builds with the same settings.
int BenchmarkScene::Register(SceneManager& scenes, BenchmarkSceneOptions options) {
    return scenes.RegisterScene(NAME, [options](Scene& scene) { Build(scene, options); });
}

// The second vector holds half extents: 72 on x and z gives a ground of 144 by 144 units, with no
// height.
GameObject& BenchmarkScene::CreateGround(Scene& scene) {
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.AddComponent<NavSurface>().Geometry.AddGround(
        glm::vec3(0.0f), glm::vec3(GROUND_HALF_SIZE, 0.0f, GROUND_HALF_SIZE));
    return ground;
}

std::vector<Ref<GameObject>> BenchmarkScene::CreateWaypoints(Scene& scene) {
    GameObject& root = scene.CreateGameObject("Waypoints");
    std::vector<Ref<GameObject>> waypoints;
    // Eight points have seven gaps between them, and a margin of 6 is kept on each side: 2 * (72 -
    // 6) / 7 is about 18.86, so coordinates run from -66 to 66.
    const float step = 2.0f * (GROUND_HALF_SIZE - 6.0f) / 7.0f;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // Numbered row by row: row 2, column 3 becomes Waypoint19. The returned list has the
            // same order.
            GameObject& point = root.CreateChild("Waypoint" + std::to_string(row * 8 + col));
            point.transform().SetPosition(
                {-GROUND_HALF_SIZE + 6.0f + step * static_cast<float>(col), 0.0f,
                 -GROUND_HALF_SIZE + 6.0f + step * static_cast<float>(row)});
            waypoints.emplace_back(point);
        }
    return waypoints;
}

// Agent settings are made on the template, so they belong here and not in the spawner. The
// movement component is returned because that is the type the spawner's template field takes.
Benchmark::StickmanMovement& BenchmarkScene::CreateStickmanTemplate(Scene& scene,
                                                                    NavAvoidanceQuality quality) {
    GameObject& stickman = scene.CreateTemplate("Stickman");
    NavAgent& agent = stickman.AddComponent<NavAgent>();
    agent.SetRadius(AGENT_RADIUS);
    agent.SetSpeed(AGENT_SPEED);
    agent.SetQuality(quality);
    // Thousands wander to the same few waypoints: kept strictly apart they jam.
    agent.SetSqueezeWhenJammed(true);
    // And walking back against the stream from a waypoint, two face to face only creep.
    agent.SetSidestepWhenStalled(true);
    return stickman.AddComponent<Benchmark::StickmanMovement>();
}

namespace {

// Equal minimum and maximum anchors pin the button to one point of the canvas, with a fixed size
// of 300 by 120. The object is returned so that the caller can attach its click handler.
GameObject& CreateButton(GameObject& canvas, const std::string& name, glm::vec2 anchor,
                         const std::string& caption) {
    GameObject& button = canvas.CreateChild(name);
    UiRect& rect = button.AddComponent<UiRect>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta({300.0f, 120.0f});
    button.AddComponent<Image>().SetColor({0.2f, 0.45f, 0.85f, 1.0f});
    button.AddComponent<Button>();
    GameObject& label = button.CreateChild("Text");
    UiRect& labelRect = label.AddComponent<UiRect>();
    // Anchors from corner to corner make the caption's area follow the button's size.
    labelRect.SetAnchorMin({0.0f, 0.0f});
    labelRect.SetAnchorMax({1.0f, 1.0f});
    label.AddComponent<TextLabel>(caption);
    return button;
}

}  // namespace

void BenchmarkScene::Build(Scene& scene, const BenchmarkSceneOptions& options) {
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    // Behind the near edge, at z = -112, looking forward and down. With a 50 degree pitch the
    // centre of the view meets the ground about 95 / tan(50°) = 80 units ahead, near z = -32.
    cameraObject.transform().SetPosition({0.0f, 95.0f, -GROUND_HALF_SIZE - 40.0f});
    cameraObject.transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<Camera>();

    CreateGround(scene);
    std::vector<Ref<GameObject>> waypoints = CreateWaypoints(scene);

    GameObject& spawnerObject = scene.CreateGameObject("StickmanBenchmark");
    // At z = -68, 4 units inside the near edge and 2 units short of the first row of waypoints.
    spawnerObject.transform().SetPosition({0.0f, 0.0f, -GROUND_HALF_SIZE + 4.0f});
    auto& spawner = spawnerObject.AddComponent<Benchmark::StickmanBenchmark>();
    spawner.StickmanTemplate = &CreateStickmanTemplate(scene, options.quality);
    spawner.Waypoints = waypoints;

    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& labelObject = canvasObject.CreateChild("SpawnedLabel");
    UiRect& labelRect = labelObject.AddComponent<UiRect>();
    labelRect.SetAnchorMin({0.5f, 1.0f});
    labelRect.SetAnchorMax({0.5f, 1.0f});
    labelRect.SetAnchoredPosition({0.0f, -120.0f});
    labelRect.SetSizeDelta({800.0f, 100.0f});
    auto& label = labelObject.AddComponent<TextLabel>("Spawned: {0}");
    auto& view = labelObject.AddComponent<Benchmark::StickmanSpawnView>();
    view.TextField = &label;
    view.StickmanBenchmark = &spawner;

    CreateButton(canvasObject, "SpeedUpButton", {0.3f, 0.08f}, "Speed up")
        .GetComponent<Button>()
        ->OnClick.AddPersistentListener(spawner, &Benchmark::StickmanBenchmark::SpeedUp);
    CreateButton(canvasObject, "RestartButton", {0.7f, 0.08f}, "Restart")
        .GetComponent<Button>()
        ->OnClick.AddPersistentListener(spawner, &Benchmark::StickmanBenchmark::Restart);
}

}  // namespace Korvane
