#include "game/Scenes/BattleHud.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Visual/BattleMenus.h"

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

Engine::Image& ImageChild(Engine::GameObject& parent, const char* name, glm::vec2 size,
                          const char* sprite) {
    Engine::GameObject& child = parent.CreateChild(name);
    Rect(child, {0.5f, 0.5f}, {0, 0}, size);
    auto& image = child.AddComponent<Engine::Image>(sprite);
    image.SetRaycastTarget(false);
    return image;
}

Engine::TextLabel& Label(Engine::GameObject& parent, const char* name, glm::vec2 position,
                         glm::vec2 size, const char* text, float fontSize) {
    Engine::GameObject& object = parent.CreateChild(name);
    Rect(object, {0.5f, 0.5f}, position, size);
    auto& label = object.AddComponent<Engine::TextLabel>(text);
    label.SetFontSize(fontSize);
    label.SetRaycastTarget(false);
    return label;
}

Engine::Button& WideButton(Engine::GameObject& parent, const char* name, glm::vec2 position,
                           const char* text) {
    Engine::GameObject& object = parent.CreateChild(name);
    Rect(object, {0.5f, 0.5f}, position, {560, 180});
    object.AddComponent<Engine::Image>("button_wide");
    auto& button = object.AddComponent<Engine::Button>();
    Label(object, "Label", {0, 0}, {520, 160}, text, 80).SetGradientEnabled(true);
    return button;
}

}  // namespace

Visual::BattleMenus& BuildMenus(Engine::GameObject& canvas, Core::LevelDispatcher& dispatcher) {
    auto& menus = canvas.AddComponent<Visual::BattleMenus>();
    menus.LevelDispatcher = &dispatcher;
    Engine::Ref<Visual::BattleMenus> menusRef = &menus;

    Engine::GameObject& mainMenu = canvas.CreateChild("MainMenu");
    Rect(mainMenu, {0.5f, 0.5f}, {0, -250}, {800, 400});
    menus.MainMenu = &mainMenu;
    menus.StartButton = &WideButton(mainMenu, "StartButton", {0, 0}, "Start");
    menus.StartButton->OnClick.AddPersistentListener([menusRef] {
        if (menusRef) menusRef->StartLevel();
    });

    Engine::GameObject& result = canvas.CreateChild("ResultPanel");
    Rect(result, {0.5f, 0.5f}, {0, 100}, {900, 700});
    result.AddComponent<Engine::Image>("panel_rounded");
    menus.ResultPanel = &result;
    menus.ResultLabel = &Label(result, "Title", {0, 150}, {860, 200}, "", 120);
    menus.ContinueButton = &WideButton(result, "ContinueButton", {0, -180}, "Continue");
    menus.ContinueButton->OnClick.AddPersistentListener([menusRef] {
        if (menusRef) menusRef->Continue();
    });
    return menus;
}

Engine::GameObject& BuildCanvas(Engine::Scene& scene) {
    Engine::GameObject& object = scene.CreateGameObject("Canvas");
    object.AddComponent<Engine::Canvas>().SetReferenceResolution(
        {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    return object;
}

Core::UnitGroupSelectView& BuildSelectionBar(Engine::GameObject& canvas,
                                             Core::UnitsDataProvider& units,
                                             Core::PlayerUnitSpawner& spawner,
                                             Core::PlayerEnergy& energy) {
    Engine::GameObject& barObject = canvas.CreateChild("UnitSelectionBar");
    Rect(barObject, {0.5f, 0.0f}, {0, BAR_HEIGHT}, {REFERENCE_WIDTH, BUTTON_SIZE});
    auto& bar = barObject.AddComponent<Core::UnitGroupSelectView>();
    bar.UnitsDataProvider = &units;
    bar.UnitSpawner = &spawner;

    const char* names[] = {"BarricadeButton", "MeleeButton", "RangedButton"};
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& object = barObject.CreateChild(names[i]);
        Rect(object, {0.5f, 0.5f}, {BUTTON_SPACING * static_cast<float>(i - 1), 0},
             {BUTTON_SIZE, BUTTON_SIZE});
        // The button's own image only takes the taps; its pictures are children, glow first.
        object.AddComponent<Engine::Image>().SetColor({1, 1, 1, 0});
        auto& button = object.AddComponent<Engine::Button>();
        auto& glow = ImageChild(object, "Glow", {BUTTON_SIZE + 40, BUTTON_SIZE + 40}, "glow_white");
        auto& background =
            ImageChild(object, "Background", {BUTTON_SIZE, BUTTON_SIZE}, "button_unselected");
        auto& icon = ImageChild(object, "Icon", {BUTTON_SIZE * 0.7f, BUTTON_SIZE * 0.7f}, "");
        Engine::GameObject& costObject = object.CreateChild("Cost");
        Rect(costObject, {0.5f, 0.0f}, {0, 40}, {BUTTON_SIZE, 70});
        auto& cost = costObject.AddComponent<Engine::TextLabel>("{0}");
        cost.SetFontSize(56);
        cost.SetRaycastTarget(false);

        auto& view = object.AddComponent<Core::UnitSelectButtonView>();
        view.UnitGroupSelectView = &bar;
        view.PlayerEnergy = &energy;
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

}  // namespace Korvane::Scenes
