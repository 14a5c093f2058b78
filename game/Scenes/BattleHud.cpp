#include "game/Scenes/BattleHud.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Animations/TweenScaleAnimation.h"
#include "game/Audio/AudioSwitchView.h"
#include "game/Audio/PlayOnButtonTap.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Energy/PlayerEnergyKillReward.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/EnergyReceiveView.h"
#include "game/Visual/EnergyView.h"
#include "game/Visual/InGameMenu.h"
#include "game/Visual/LevelCounterView.h"
#include "game/Visual/WaveWarningIndicatorView.h"
#include "game/Visual/WaveWarningView.h"

namespace Korvane::Scenes {
namespace {

constexpr float BUTTON_SIZE = 280.0f;
constexpr float BUTTON_SPACING = 330.0f;
constexpr float BAR_HEIGHT = 200.0f;  // centre of the buttons above the bottom edge

Engine::UiRect& Rect(Engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
    auto& rect = object.AddComponent<Engine::UiRect>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSize(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::GameObject& Node(Engine::GameObject& parent, const char* name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size) {
    Engine::GameObject& child = parent.CreateChild(name);
    Rect(child, anchor, position, size);
    return child;
}

Engine::Image& Picture(Engine::GameObject& parent, const char* name, glm::vec2 position,
                       glm::vec2 size, const char* sprite) {
    auto& image =
        Node(parent, name, {0.5f, 0.5f}, position, size).AddComponent<Engine::Image>(sprite);
    image.SetRaycastTarget(false);
    return image;
}

Engine::TextLabel& Label(Engine::GameObject& parent, const char* name, glm::vec2 position,
                         glm::vec2 size, const char* text, float fontSize) {
    auto& label =
        Node(parent, name, {0.5f, 0.5f}, position, size).AddComponent<Engine::TextLabel>(text);
    label.SetFontSize(fontSize);
    return label;
}

Engine::Button& ButtonWithSound(Engine::GameObject& object) {
    auto& button = object.AddComponent<Engine::Button>();
    object.AddComponent<Audio::PlayOnButtonTap>().Sound = Audio::SoundLibrary::Button();
    return button;
}

Engine::Button& WideButton(Engine::GameObject& parent, const char* name, glm::vec2 position,
                           const char* text) {
    Engine::GameObject& object = Node(parent, name, {0.5f, 0.5f}, position, {560, 180});
    object.AddComponent<Engine::Image>("button_wide");
    auto& button = ButtonWithSound(object);
    Label(object, "Label", {0, 0}, {520, 160}, text, 80).SetGradientEnabled(true);
    return button;
}

Core::UnitGroupSelectView& SelectionBar(Engine::GameObject& parent, const HudSystems& s) {
    Engine::GameObject& barObject = Node(parent, "UnitSelectionBar", {0.5f, 0.0f}, {0, BAR_HEIGHT},
                                         {REFERENCE_WIDTH, BUTTON_SIZE});
    auto& bar = barObject.AddComponent<Core::UnitGroupSelectView>();
    bar.UnitsDataProvider = &s.units;
    bar.UnitSpawner = &s.spawner;
    const char* names[] = {"BarricadeButton", "MeleeButton", "RangedButton"};
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& object =
            Node(barObject, names[i], {0.5f, 0.5f}, {BUTTON_SPACING * static_cast<float>(i - 1), 0},
                 {BUTTON_SIZE, BUTTON_SIZE});
        // The button's own image only takes the taps; its pictures are children, glow first.
        object.AddComponent<Engine::Image>().SetColor({1, 1, 1, 0});
        auto& button = ButtonWithSound(object);
        auto& glow =
            Picture(object, "Glow", {0, 0}, {BUTTON_SIZE + 40, BUTTON_SIZE + 40}, "glow_white");
        auto& background =
            Picture(object, "Background", {0, 0}, {BUTTON_SIZE, BUTTON_SIZE}, "button_unselected");
        auto& icon =
            Picture(object, "Icon", {0, 20}, {BUTTON_SIZE * 0.65f, BUTTON_SIZE * 0.65f}, "");
        auto& cost = Label(object, "Cost", {0, -BUTTON_SIZE * 0.36f}, {BUTTON_SIZE, 70}, "{0}", 56);

        auto& view = object.AddComponent<Core::UnitSelectButtonView>();
        view.UnitGroupSelectView = &bar;
        view.PlayerEnergy = &s.energy;
        view.CostTextBox = &cost;
        view.UnitIcon = &icon;
        view.Background = &background;
        view.Glow = &glow;
        view.Selected = "button_selected";
        view.UnselectedAvailable = "button_unselected";
        view.Unavailable = "button_unavailable";
        view.WhiteGlow = "glow_white";
        view.RedGlow = "glow_red";
        view.GreenGlow = "glow_green";
        Engine::Ref<Core::UnitSelectButtonView> viewRef = &view;
        Engine::Ref<Core::UnitGroupSelectView> barRef = &bar;
        button.OnClick.AddPersistentListener([barRef, viewRef] {
            if (barRef && viewRef) barRef->SelectView(*viewRef);
        });
        bar.Views.emplace_back(&view);
    }
    return bar;
}

void EnergyHud(Engine::GameObject& parent, const HudSystems& s) {
    Engine::GameObject& panel = Node(parent, "Energy", {0.0f, 1.0f}, {280, -110}, {480, 120});
    panel.AddComponent<Engine::Image>("panel_rounded").SetRaycastTarget(false);
    auto& view = panel.AddComponent<Visual::EnergyView>();
    view.Energy = &s.energy;
    view.EnergyIcon = &Picture(panel, "Icon", {-185, 0}, {100, 100}, "icon_energy");
    Picture(panel, "BarBack", {40, -25}, {330, 34}, "bar_back");
    auto& bar = Picture(panel, "Bar", {40, -25}, {330, 34}, "bar_fill");
    bar.SetType(Engine::ImageType::Filled);
    bar.SetFillMethod(Engine::FillMethod::Horizontal);
    bar.SetColor({0.35f, 0.8f, 1.0f, 1.0f});
    view.Bar = &bar;
    view.TextBox = &Label(panel, "Counter", {40, 22}, {330, 60}, "{0}/{1}", 52);
    view.TextBox->SetColor({0.15f, 0.2f, 0.35f, 1.0f});

    Engine::GameObject& hint = Node(parent, "EnergyHint", {0.5f, 1.0f}, {0, -320}, {760, 150});
    hint.AddComponent<Engine::Image>("panel_rounded").SetColor({0.85f, 0.2f, 0.2f, 0.95f});
    Label(hint, "Text", {0, 0}, {720, 120}, "Not enough energy!", 60);
    view.HintTween = &hint.AddComponent<TweenScaleAnimation>();
    hint.SetActive(false);
}

void LevelCounter(Engine::GameObject& parent, const HudSystems& s) {
    Engine::GameObject& object =
        Node(parent, "LevelCounter", {1.0f, 1.0f}, {-200, -110}, {360, 100});
    object.AddComponent<Engine::TextLabel>("Level {0}").SetFontSize(64);
    object.AddComponent<Visual::LevelCounterView>().LevelDispatcher = &s.dispatcher;
}

void WaveWarning(Engine::GameObject& canvas, const HudSystems& s) {
    auto& view = canvas.AddComponent<Visual::WaveWarningView>();
    view.BattleCamera = &s.camera;
    view.EnemySpawner = &s.enemies;
    view.InterfaceRoot = canvas.GetComponent<Engine::UiRect>();
    Engine::GameObject& mark = Node(canvas, "WaveWarning", {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto& image = mark.AddComponent<Engine::Image>("icon_warning");
    image.SetRaycastTarget(false);
    mark.AddComponent<Visual::WaveWarningIndicatorView>();
    view.ExclamationMark = &image;
    Engine::GameObject& anchor = Node(mark, "ArrowAnchor", {0.5f, 0.5f}, {0, 0}, {10, 10});
    view.ArrowAnchor = anchor.GetComponent<Engine::UiRect>();
    Picture(anchor, "Arrow", {0, 120}, {90, 90}, "icon_arrow");
    mark.SetActive(false);
}

Visual::BattleMenus& Menus(Engine::GameObject& canvas, Engine::GameObject& inGameMenu,
                           const HudSystems& s) {
    auto& menus = canvas.AddComponent<Visual::BattleMenus>();
    menus.LevelDispatcher = &s.dispatcher;
    menus.InGameMenu = &inGameMenu;
    Engine::Ref<Visual::BattleMenus> menusRef = &menus;

    Engine::GameObject& main =
        Node(canvas, "MainMenu", {0.5f, 0.5f}, {0, 0}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    main.AddComponent<TweenScaleAnimation>();
    menus.MainMenu = &main.AddComponent<TweenAnimationsDispatcher>();
    Label(main, "Title", {0, 520}, {1000, 220}, "KORVANE", 170).SetGradientEnabled(true);
    menus.StartButton = &WideButton(main, "StartButton", {0, -250}, "Start");
    menus.StartButton->OnClick.AddPersistentListener([menusRef] {
        if (menusRef) menusRef->StartLevel();
    });
    Engine::GameObject& sound = Node(main, "SoundSwitch", {0.5f, 0.5f}, {0, -480}, {160, 160});
    auto& soundImage = sound.AddComponent<Engine::Image>("icon_sound_on");
    auto& soundSwitch = sound.AddComponent<Audio::AudioSwitchView>();
    soundSwitch.TargetImage = &soundImage;
    soundSwitch.SoundOn = "icon_sound_on";
    soundSwitch.SoundOff = "icon_sound_off";
    ButtonWithSound(sound).OnClick.AddPersistentListener(soundSwitch,
                                                         &Audio::AudioSwitchView::Switch);

    Engine::GameObject& result = Node(canvas, "ResultPanel", {0.5f, 0.5f}, {0, 100}, {900, 700});
    result.AddComponent<Engine::Image>("panel_rounded");
    menus.ResultPanel = &result;
    menus.ResultLabel = &Label(result, "Title", {0, 150}, {860, 200}, "", 120);
    menus.ResultLabel->SetGradientEnabled(true);
    menus.ContinueButton = &WideButton(result, "ContinueButton", {0, -180}, "Continue");
    menus.ContinueButton->OnClick.AddPersistentListener([menusRef] {
        if (menusRef) menusRef->Continue();
    });
    return menus;
}

void RewardLabel(Engine::Scene& scene, Engine::GameObject& canvas, const HudSystems& s) {
    Engine::GameObject& label = scene.CreateTemplate("EnergyReceiveView");
    Rect(label, {0.5f, 0.5f}, {0, 0}, {220, 90});
    label.AddComponent<Engine::TextLabel>("+{0}").SetFontSize(64);
    auto& view = label.AddComponent<Visual::EnergyReceiveView>();
    view.RewardBox = label.GetComponent<Engine::TextLabel>();
    s.killReward.EnergyReceiveView = &label;
    s.killReward.ViewLayer = &canvas;
    s.killReward.InitView = [](Engine::GameObject& copy, const glm::vec3& position, int reward) {
        if (auto* copied = copy.GetComponent<Visual::EnergyReceiveView>())
            copied->Init(position, reward);
    };
}

}  // namespace

void BuildInterface(Engine::Scene& scene, const HudSystems& s) {
    Engine::GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>().SetReferenceResolution(
        {REFERENCE_WIDTH, REFERENCE_HEIGHT});

    Engine::GameObject& inGame =
        Node(canvas, "InGameMenu", {0.5f, 0.5f}, {0, 0}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    EnergyHud(inGame, s);
    LevelCounter(inGame, s);
    SelectionBar(inGame, s);
    auto& inGameMenu = inGame.AddComponent<Visual::InGameMenu>();
    inGameMenu.LevelDispatcher = &s.dispatcher;

    WaveWarning(canvas, s);
    Visual::BattleMenus& menus = Menus(canvas, inGame, s);
    inGameMenu.MainMenu = menus.MainMenu;
    RewardLabel(scene, canvas, s);
}

}  // namespace Korvane::Scenes
