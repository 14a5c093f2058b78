/*
 * Builds the loading screen and sets up the battle scene to be loaded from behind it.
 * StartThroughLoader registers how the battle is built and which work surrounds that, then opens
 * the loader scene. From there the SceneLoaderScreen component on the canvas takes over, knowing
 * the battle by its scene name. The game data is fetched through GameAssets::Shared, so the
 * preparation step and the battle's builder use the same copy.
 */
#include "game/Scenes/LoaderScene.h"

#include "engine/nav/NavWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Loading/SceneLoaderScreen.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Visual/Widgets/ExtraScreenBackground.h"
#include "game/Visual/Widgets/ObjectMovement.h"

namespace Korvane::Scenes {

using namespace Panels;

// Everything visible hangs under one canvas object, so a single opacity group and a single entry
// in the deletion list cover the whole screen.
void BuildLoaderScene(Engine::Scene& scene) {
    Engine::GameObject& canvasObject = scene.CreateGameObject("LoaderCanvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.SetReferenceResolution({REFERENCE_WIDTH, REFERENCE_HEIGHT});
    canvas.SetScaleMode(Engine::CanvasScaleMode::FitInside);
    canvas.SetSortOrder(1000);  // over every screen of the game, and it takes every tap first
    auto& group = canvasObject.AddComponent<Engine::OpacityGroup>();

    Engine::GameObject& backdrop = Fill(canvasObject, "Backdrop");
    backdrop.AddComponent<Engine::Image>().SetColor({0.09f, 0.13f, 0.24f, 1.0f});
    // A band of glows drifting across, snapped back every few seconds: the screen is alive.
    Engine::GameObject& drift = Node(canvasObject, "Drift", Anchor::Centre, {0, 200}, {2400, 900});
    drift.AddComponent<Engine::Image>("glow_white").SetColor({0.4f, 0.55f, 1.0f, 0.12f});
    auto& background = drift.AddComponent<Visual::ExtraScreenBackground>();
    background.Offset = {600, 0};
    background.Speed = 0.004f;
    background.Interval = 4.0f;

    Label(canvasObject, "Title", {0, 380}, {1000, 220}, "KORVANE", Title(170));
    Engine::GameObject& icon = Node(canvasObject, "Icon", Anchor::Centre, {0, 80}, {200, 200});
    icon.AddComponent<Engine::Image>("energy").SetRaycastTarget(false);
    auto& bob = icon.AddComponent<Visual::ObjectMovement>();
    // Taken relative to the icon's present position, so it must come after Node has placed the
    // icon: the target lies 40 units above the start.
    bob.TargetPosition = icon.transform().LocalPosition() + glm::vec3(0, 40, 0);
    bob.Duration = 0.6f;
    bob.Delay = 0.2f;

    Picture(canvasObject, "BarBack", {0, -200}, {760, 56}, "bar_back");
    Engine::Image& bar = Picture(canvasObject, "Bar", {0, -200}, {760, 56}, "bar_fill");
    bar.SetType(Engine::ImageType::Filled);
    bar.SetFillMethod(Engine::FillMethod::Horizontal);
    Engine::TextLabel& text =
        Label(canvasObject, "Progress", {0, -300}, {400, 100}, "0%", Text(64));

    auto& loader = canvasObject.AddComponent<Core::SceneLoaderScreen>();
    // Must be the name under which StartThroughLoader registers the battle scene and its
    // preparation.
    loader.SceneName = BATTLE_SCENE_NAME;
    loader.ProgressBar = &bar;
    loader.ProgressTextBox = &text;
    loader.OpacityGroup = &group;
    // The canvas is enough, as all the other objects built here are its descendants.
    loader.ObjectsToDelete = {&canvasObject};
}

Engine::Scene& StartThroughLoader(Engine::Runtime& runtime) {
    Engine::SceneManager& scenes = runtime.Scenes();
    // Registering only stores the builder. The assets are asked for inside it, so nothing is read
    // from disk at this point.
    scenes.RegisterScene(BATTLE_SCENE_NAME, [](Engine::Scene& scene) {
        BuildBattleScene(scene, GameAssets::Shared());
    });
    // The first list holds the work done ahead of the battle's assembly: calling Shared there
    // fills the cache, and the builder then finds the data ready. The second list holds the work
    // that needs the assembled scene.
    Engine::SceneLoader::Current().SetPreparation(
        BATTLE_SCENE_NAME, {{"game data", 3.0f, [] { GameAssets::Shared(); }}},
        // The first location was created by the dispatcher's Start: its walkable area and
        // obstacles are complete before the loader goes.
        {{"navigation mesh", 1.0f, [] { Engine::NavWorld::Current().Mesh().Flush(); }}});
    const int loader = scenes.RegisterScene(LOADER_SCENE_NAME, BuildLoaderScene);
    scenes.LoadScene(loader);
    // Relies on LoadScene having made the loader the active scene by the time it returns.
    return *scenes.ActiveScene();
}

// Uses the LevelDispatcher as the sign of the battle, since BuildLoaderScene adds none: with the
// loading screen alone in the scene the answer is false.
bool IsBattleLoaded(const Engine::Scene& scene) {
    return scene.FindObjectOfType<Core::LevelDispatcher>(true) != nullptr;
}

}  // namespace Korvane::Scenes
