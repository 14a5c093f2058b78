/*
 * Assembles the battle in one pass: effect and unit templates first, then the level object, the
 * gameplay systems, camera, sun and sound, and the interface last. Parts find each other through
 * pointers and references set by hand here, and the level dispatcher is the hub that many of them
 * are given, so it is created before them. The interface takes references to finished systems, and
 * its panels in turn hand a few widgets back to the tutorial. LoadBattleScene registers this
 * assembly and loads it. Configurations are passed by address, so the assets must outlive the
 * scene.
 */
#include "game/Scenes/BattleScene.h"

#include <memory>

#include "engine/core/Errors.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/SoundManager.h"
#include "game/Audio/UnitSpawnerSFX.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Catalogue/UnitsRequirementHandler.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Energy/PlayerEnergyKillReward.h"
#include "game/Core/Level/CameraMovement.h"
#include "game/Core/Level/GameInit.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Level/LevelFactory.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Placement/ScreenRaycaster.h"
#include "game/Core/States/UnitsGlobalState.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Scenes/BattleHud.h"
#include "game/Scenes/GameAssets.h"
#include "game/Scenes/LocationTemplates.h"
#include "game/Scenes/Panels/BombPanel.h"
#include "game/Scenes/Panels/EnemyIntroPanel.h"
#include "game/Scenes/Panels/TutorialPanel.h"
#include "game/Scenes/Panels/UpgradeTutorialPanel.h"
#include "game/Scenes/UnitTemplates.h"
#include "game/Services/Ads.h"
#include "game/Services/Analytics.h"
#include "game/Visual/Looks/EffectLooks.h"
#include "game/Visual/Looks/LookKit.h"
#include "game/Visual/Units/UnitSpawnerVFX.h"
#include "game/Visual/WaveWarningView.h"
#include "game/Visual/WorldAmbience.h"

namespace Korvane::Scenes {
namespace {

// Keeps the scene's location catalogues (the normal one and tutorial mode's) alive exactly as
// long as the scene.
class SceneCatalogue : public Engine::Component {
public:
    // The obstacles are moved into the member first, because both builds receive the member's
    // address, not the parameter's. The two builds also share one template map, which is local and
    // gone once the constructor returns.
    SceneCatalogue(ObstacleConfigs obstacles, Engine::Scene& scene, const Core::LevelsData& levels)
        : Obstacles(std::move(obstacles)) {
        LocationTemplateMap locations;
        Config = BuildLocationCatalogue(scene, levels, "Main", &Obstacles, &locations);
        Tutorial = BuildLocationCatalogue(scene, levels, "Tutorial", &Obstacles, &locations);
    }
    // Declared ahead of the two catalogues so that it is destroyed after them: members go in
    // reverse order, and both catalogues were built with its address.
    ObstacleConfigs Obstacles;
    std::unique_ptr<Core::LevelLocationsConfig> Config;
    std::unique_ptr<Core::LevelLocationsConfig> Tutorial;
};

// The falling bomb: a dark body with a fuse cap and tail fins, nose down.
Engine::GameObject& BombTemplate(Engine::Scene& scene) {
    using Visual::LookKit;
    Engine::GameObject& bomb = scene.CreateTemplate("Bomb");
    auto body = LookKit::Paint(Visual::Rgb(48, 52, 60));
    auto brass = LookKit::Paint(Visual::Rgb(214, 170, 70));
    LookKit::Part(bomb, "Body", Engine::PrimitiveKind::Capsule, {0, 0, 0}, {0.9f, 1.4f, 0.9f},
                  body);
    LookKit::Part(bomb, "Nose", Engine::PrimitiveKind::Sphere, {0, -0.62f, 0},
                  {0.35f, 0.35f, 0.35f}, brass);
    // Each box is centred on the bomb's axis and reaches out to both sides, so yaws of 0, 45, 90
    // and 135 degrees go all the way round; a turn of 180 would fall on the first box again.
    for (int i = 0; i < 4; ++i)
        LookKit::Part(bomb, "Fin", Engine::PrimitiveKind::Box, {0, 0.85f, 0}, {1.2f, 0.5f, 0.08f},
                      body, {0, 45.0f * static_cast<float>(i), 0});
    LookKit::Part(bomb, "Band", Engine::PrimitiveKind::Cylinder, {0, 0.45f, 0},
                  {0.95f, 0.1f, 0.95f}, brass);
    bomb.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 12.0f});  // a slight tilt as it falls
    bomb.GetTransform().SetLocalScale(glm::vec3(1.6f));  // big enough to read above the bar
    return bomb;
}

// Built by the same look as the tank shell's impact in EffectTemplates.cpp, with 6.0 here against
// 1.6 there.
Engine::GameObject& ExplosionTemplate(Engine::Scene& scene) {
    Engine::GameObject& root = scene.CreateTemplate("BombExplosion");
    Visual::EffectLooks::Explosion(root, 6.0f);
    return root;
}

// The camera looks down the battlefield (+z) from behind the player's side.
constexpr glm::vec3 CAMERA_START{0.0f, 24.0f, 0.0f};
// Pitch only, no yaw or roll. From height 24 the centre of the view meets the ground plane y = 0
// about 24 / tan(52°) = 18.8 units ahead of the camera.
constexpr glm::vec3 CAMERA_ANGLES{52.0f, 0.0f, 0.0f};

// Throws SetupError on an unknown name, so a missing kind stops the assembly here and no spawner
// is left without its unit. The names asked for below are the ones GameAssets::Load checks against
// the catalogue, so a new Require call should come with a new entry in REQUIRED_UNIT_TEMPLATES.
Engine::Ref<Core::UnitBehaviour> Require(const UnitTemplateMap& templates, const char* name) {
    auto it = templates.find(name);
    if (it == templates.end())
        throw Engine::SetupError(std::string("battle scene: no unit template ") + name);
    return it->second;
}

}  // namespace

// Components are added first and their fields filled in through the returned reference. While
// AddComponent runs, those links are still unset, so code that runs at that moment cannot rely on
// them.
void BuildBattleScene(Engine::Scene& scene, GameAssets& assets) {
    // Built before the units, which take the effects as an input; the puff is used once more below
    // for the spawner's visual effects.
    const EffectTemplates effects = BuildEffectTemplates(scene);
    UnitTemplateMap templates = BuildUnitTemplates(scene, *assets.Units, effects);

    // Level lifecycle: the dispatcher finds the factory on its own object.
    Engine::GameObject& level = scene.CreateGameObject("LevelDispatcher");
    // Owns the obstacle data and both location catalogues. The factory and the tutorial get plain
    // pointers out of it, so it must stay on an object that lives as long as they do.
    auto& catalogue = level.AddComponent<SceneCatalogue>(
        BuildObstacleTemplates(scene, assets.Obstacles), scene, assets.Levels);
    // Play starts out with the normal catalogue. The tutorial is given this same factory further
    // down, together with its own catalogue to put in its place.
    level.AddComponent<Core::LevelFactory>().Config = catalogue.Config.get();
    auto& dispatcher = level.AddComponent<Core::LevelDispatcher>();

    Engine::GameObject& systems = scene.CreateGameObject("Systems");
    auto& gameInit = systems.AddComponent<Core::GameInit>();
    auto& unitsData = systems.AddComponent<Core::UnitsDataProvider>();
    unitsData.UnitConfigs = assets.Units->Catalogue();
    systems.AddComponent<Core::UnitsRequirementHandler>().DataProvider = &unitsData;
    auto& globalState = systems.AddComponent<Core::UnitsGlobalState>();
    globalState.LevelDispatcher = &dispatcher;

    auto& energy = systems.AddComponent<Core::PlayerEnergy>();
    energy.Config = &assets.Energy;
    energy.LevelDispatcher = &dispatcher;
    auto& killReward = systems.AddComponent<Core::PlayerEnergyKillReward>();
    killReward.Reward = 1;
    killReward.PlayerEnergy = &energy;

    auto& enemies = systems.AddComponent<Core::EnemySpawner>();
    enemies.Config = &assets.EnemySpawner;
    enemies.LevelDispatcher = &dispatcher;
    enemies.PlayerEnergy = &energy;
    enemies.Unit = Require(templates, "Enemy_Standard");
    enemies.AxeUnit = Require(templates, "Enemy_Axe");
    enemies.ChainsawUnit = Require(templates, "Enemy_Chainsaw");

    auto& raycaster = systems.AddComponent<Core::ScreenRaycaster>();
    auto& spawner = systems.AddComponent<Core::PlayerUnitSpawner>();
    spawner.ScreenRaycaster = &raycaster;
    spawner.Energy = &energy;
    spawner.LevelDispatcher = &dispatcher;
    spawner.UnitsDataProvider = &unitsData;
    spawner.specialUnitNinja = Require(templates, "NinjaTPose");

    auto& wallet = systems.AddComponent<Core::PlayerWallet>();
    // GameInit was added before the systems it refers to, so its links are filled in as those come
    // into being: four here, the bomb service and the tutorial further down.
    gameInit.PlayerUnitSpawner = &spawner;
    gameInit.EnemySpawner = &enemies;
    gameInit.UnitsDataProvider = &unitsData;
    gameInit.UnitsGlobalState = &globalState;

    // Each service on an object of its own: a newer Ads destroys the older one's object.
    scene.CreateGameObject("Ads").AddComponent<_3::Scripts::Services::Ads>().LevelDispatcher =
        &dispatcher;
    scene.CreateGameObject("Analytics")
        .AddComponent<_3::Scripts::Services::Analytics>()
        .LevelDispatcher = &dispatcher;

    auto& bomb = systems.AddComponent<Core::BombService>();
    bomb.playerWallet = &wallet;
    bomb.bombConfig = &assets.Bomb;
    bomb.levelDispatcher = &dispatcher;
    // Both are templates, not live objects in the battle. They are made here because nothing else
    // in the scene needs them.
    bomb.BombTemplate = &BombTemplate(scene);
    bomb.ExplosionEffect = &ExplosionTemplate(scene);
    gameInit.BombService = &bomb;

    // After the systems, so tutorial mode swaps their configurations once they are set up.
    Engine::GameObject& tutorialObject = scene.CreateGameObject("Tutorial");
    auto& tutorial = tutorialObject.AddComponent<Core::Tutorial>();
    tutorial.LevelDispatcher = &dispatcher;
    tutorial.PlayerEnergy = &energy;
    tutorial.LevelFactory = level.GetComponent<Core::LevelFactory>();
    tutorial.EnemySpawner = &enemies;
    // The tutorial gets its own energy, location and enemy settings beside the systems they are
    // meant for. The normal settings were assigned to those systems above and stay in the assets
    // untouched by this function.
    tutorial.EnergyConfig = &assets.TutorialEnergy;
    tutorial.LevelLocationsConfig = catalogue.Tutorial.get();
    tutorial.EnemySpawnerConfig = &assets.TutorialEnemySpawner;
    gameInit.Tutorial = &tutorial;

    Engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.GetTransform().SetPosition(CAMERA_START);
    cameraObject.GetTransform().SetEulerAngles(CAMERA_ANGLES);
    cameraObject.AddComponent<Engine::Camera>().SetFieldOfView(60.0f);
    cameraObject.AddComponent<Core::CameraMovement>().LevelDispatcher = &dispatcher;

    Engine::GameObject& sun = scene.CreateGameObject("Sun");
    auto& ambience = sun.AddComponent<Visual::WorldAmbience>();
    ambience.LevelDispatcher = &dispatcher;
    // The light sits on the same object as the ambience component, which gets a direct link to it.
    ambience.Sun = &sun.AddComponent<Engine::DirectionalLight>();

    Engine::GameObject& sound = scene.CreateGameObject("SoundManager");
    sound.AddComponent<Audio::SoundManager>();
    auto& spawnSounds = sound.AddComponent<Audio::UnitSpawnerSFX>();
    spawnSounds.UnitSpawner = &spawner;
    spawnSounds.SpawnSounds = {Audio::SoundLibrary::Spawn()};
    spawnSounds.DeathSound = Audio::SoundLibrary::Death();
    auto& spawnEffects =
        scene.CreateGameObject("UnitSpawnerVFX").AddComponent<Visual::UnitSpawnerVFX>();
    spawnEffects.UnitSpawner = &spawner;
    spawnEffects.Effect = effects.Puff;
    spawnEffects.Offset = {0.0f, 0.2f, 0.0f};

    // The braces fill HudSystems by position, so this order must match the order of its fields in
    // BattleHud.h. The struct is a temporary that ends with this statement: the interface may keep
    // the systems it refers to, but not the struct itself. Both catalogues are listed because
    // levels can come from either.
    InterfaceParts ui = BuildInterface(scene, {dispatcher,
                                               energy,
                                               killReward,
                                               enemies,
                                               spawner,
                                               unitsData,
                                               wallet,
                                               assets.Rewards,
                                               *cameraObject.GetComponent<Engine::Camera>(),
                                               {catalogue.Config.get(), catalogue.Tutorial.get()}});
    TweenAnimation& ninja = Panels::BuildSpecialUnitButton(ui.inGameMenu, spawner, dispatcher);
    // One hand is shared by the tutorial, bomb and upgrade panels, so it has to exist before any
    // of them is built.
    Visual::TutorialHand& hand = Panels::BuildTutorialHand(ui.guideLayer);
    // Must come before the next statement, which reads tutorial.SpawnHint: nothing else in this
    // function is in a position to fill that field, as the interface was built without the
    // tutorial.
    Panels::BuildTutorialPanel(ui.inGameMenu, ui.bar, hand, tutorial);
    // The guided level's hint reads across the top of the field: the wave warning keeps off it.
    ui.canvas.GetComponent<Visual::WaveWarningView>()->TopHints.push_back(tutorial.SpawnHint.Get());
    Panels::BuildBombPanel(ui.canvas, ui.inGameMenu, bomb, dispatcher, hand);
    Panels::BuildEnemyIntroPanel(ui.canvas, dispatcher);
    Panels::BuildUpgradeTutorial(ui.canvas, hand);
    // The special unit's button is built before this point, so its animation can be listed here.
    tutorial.DisabledUI = {&ninja};
    Engine::StartupTrace::Mark("battle scene assembled");
}

// The registered builder holds a reference to the assets, not a copy. They must therefore live as
// long as the scene can still be loaded, not just until this call returns.
Engine::Scene& LoadBattleScene(Engine::Runtime& runtime, GameAssets& assets) {
    int battle = runtime.Scenes().RegisterScene(
        BATTLE_SCENE_NAME, [&assets](Engine::Scene& scene) { BuildBattleScene(scene, assets); });
    runtime.Scenes().LoadScene(battle);
    Engine::StartupTrace::Mark("battle scene awake");
    return *runtime.Scenes().ActiveScene();
}

}  // namespace Korvane::Scenes
