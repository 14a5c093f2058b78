/*
 * Builds the battle's whole interface under one new canvas and connects each view to the systems
 * listed in HudSystems. BuildInterface is the entry point: it creates the canvas, then calls the
 * helpers, which add nodes, attach view components and store the systems' addresses in them.
 * Creation order matters twice over: a later sibling lies over an earlier one, and some steps read
 * what an earlier step produced. The layout constants at the top are shared, so the wave warning's
 * margins follow the energy hint and the unit bar when those move.
 */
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
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Energy/PlayerEnergyKillReward.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Scenes/Panels/BonusOffersPanel.h"
#include "game/Scenes/Panels/MainMenuPanel.h"
#if KORVANE_DEV_TOOLS
#include "game/Scenes/Panels/CheatPanel.h"
#endif
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Scenes/Panels/ProgressionScreens.h"
#include "game/Scenes/Panels/ResultPanels.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/EnergyReceiveView.h"
#include "game/Visual/EnergyView.h"
#include "game/Visual/InGameMenu.h"
#include "game/Visual/LevelCounterView.h"
#include "game/Visual/PlacementMissView.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/WaveWarningIndicatorView.h"
#include "game/Visual/WaveWarningView.h"

namespace Korvane::Scenes {
namespace {

using namespace Panels;

// In reference units of the canvas. Spacing runs from centre to centre, so neighbouring buttons
// are 330 - 280 = 50 apart.
constexpr float BUTTON_SIZE = 280.0f;
constexpr float BUTTON_SPACING = 330.0f;
constexpr float BAR_HEIGHT = 200.0f;  // centre of the buttons above the bottom edge
// The energy panel and the "Not enough energy!" hint below it, from the top edge.
constexpr float ENERGY_PANEL_Y = 110.0f, ENERGY_PANEL_HEIGHT = 120.0f;
constexpr float HINT_Y = 320.0f, HINT_HEIGHT = 150.0f;
constexpr float HUD_MARGIN = 20.0f;
// The bar's top edge is 200 + 280 / 2 = 340. UNIT_BAR_TOP states the same height for other code,
// so changing the button size or bar height without it stops the build here.
static_assert(BAR_HEIGHT + BUTTON_SIZE / 2 == UNIT_BAR_TOP);
// Lower edge of the hint plus the margin: 320 + 75 + 20 = 415 down from the top. It is measured
// from the hint and not the energy panel, because the hint reaches lower.
constexpr float HUD_TOP_INSET = HINT_Y + HINT_HEIGHT * 0.5f + HUD_MARGIN;
// Top of the unit buttons plus the margin: 200 + 140 + 20 = 360 up from the bottom.
constexpr float HUD_BOTTOM_INSET = BAR_HEIGHT + BUTTON_SIZE * 0.5f + HUD_MARGIN;
constexpr float ARROW_OFFSET = 120.0f, ARROW_SIZE = 90.0f;

// Builds one button per unit group and returns the bar, which BuildInterface hands on to its
// caller. Each button gets its own UnitSelectButtonView, and every view points back to the same
// bar.
Core::UnitGroupSelectView& SelectionBar(Engine::GameObject& parent, const HudSystems& s) {
    Engine::GameObject& barObject = Node(parent, "UnitSelectionBar", Anchor::Bottom,
                                         {0, BAR_HEIGHT}, {REFERENCE_WIDTH, BUTTON_SIZE});
    auto& bar = barObject.AddComponent<Core::UnitGroupSelectView>();
    bar.UnitsDataProvider = &s.units;
    bar.UnitSpawner = &s.spawner;
    const char* names[] = {"BarricadeButton", "MeleeButton", "RangedButton"};
    // i - 1 centres the row: the x offsets come out as -330, 0 and 330. A fourth name would need
    // both the loop bound and this centring changed.
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& object =
            Node(barObject, names[i], Anchor::Centre,
                 {BUTTON_SPACING * static_cast<float>(i - 1), 0}, {BUTTON_SIZE, BUTTON_SIZE});
        // The button's own image only takes the taps; its pictures are children, glow first.
        object.AddComponent<Engine::Image>().SetColor({1, 1, 1, 0});
        auto& button = ButtonWithSound(object);
        // 40 larger than the button, so the glow shows as a rim of 20 on each side. Being created
        // first, it stays behind the background.
        auto& glow =
            Picture(object, "Glow", {0, 0}, {BUTTON_SIZE + 40, BUTTON_SIZE + 40}, "glow_white");
        auto& background =
            Picture(object, "Background", {0, 0}, {BUTTON_SIZE, BUTTON_SIZE}, "button_unselected");
        auto& icon =
            Picture(object, "Icon", {0, 20}, {BUTTON_SIZE * 0.65f, BUTTON_SIZE * 0.65f}, "");
        auto& cost = Label(object, "Cost", {0, -BUTTON_SIZE * 0.36f}, {BUTTON_SIZE, 70}, "{0}",
                           Outlined(Text(56)));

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
        // The listener outlives this loop turn, so it captures Ref handles by value instead of the
        // local references. Both are tested on each press, and an empty one makes the press do
        // nothing.
        Engine::Ref<Core::UnitSelectButtonView> viewRef = &view;
        Engine::Ref<Core::UnitGroupSelectView> barRef = &bar;
        button.OnClick.AddPersistentListener([barRef, viewRef] {
            if (barRef && viewRef) barRef->SelectView(*viewRef);
        });
        // Views fills in the order of names, so its index runs from the left button to the right
        // one.
        bar.Views.emplace_back(&view);
    }
    return bar;
}

// Builds the energy counter with its fill bar, and the hint that the same EnergyView holds through
// HintTween.
void EnergyHud(Engine::GameObject& parent, const HudSystems& s) {
    // Offsets point up and to the right, hence the negative y. With its centre at 280 and a width
    // of 480, the panel starts 40 from the left edge.
    Engine::GameObject& panel =
        Node(parent, "Energy", Anchor::TopLeft, {280, -ENERGY_PANEL_Y}, {480, ENERGY_PANEL_HEIGHT});
    panel.AddComponent<Engine::Image>("panel_rounded").SetRaycastTarget(false);
    auto& view = panel.AddComponent<Visual::EnergyView>();
    view.Energy = &s.energy;
    view.EnergyIcon = &Picture(panel, "Icon", {-185, 0}, {100, 100}, "icon_energy");
    Picture(panel, "BarBack", {40, -25}, {330, 34}, "bar_back");
    // Same position and size as BarBack and created after it, so the filled part covers the back
    // exactly and uncovers it as the fill shrinks.
    auto& bar = Picture(panel, "Bar", {40, -25}, {330, 34}, "bar_fill");
    bar.SetType(Engine::ImageType::Filled);
    bar.SetFillMethod(Engine::FillMethod::Horizontal);
    bar.SetColor({0.35f, 0.8f, 1.0f, 1.0f});
    view.Bar = &bar;
    view.TextBox = &Label(panel, "Counter", {40, 22}, {330, 60}, "{0}/{1}",
                          Text(52, {0.15f, 0.2f, 0.35f, 1.0f}));

    // A child of the parent and not of the energy panel, so that it can be anchored to the middle
    // of the top edge.
    Engine::GameObject& hint =
        Node(parent, "EnergyHint", Anchor::Top, {0, -HINT_Y}, {760, HINT_HEIGHT});
    hint.AddComponent<Engine::Image>("panel_rounded").SetColor({0.85f, 0.2f, 0.2f, 0.95f});
    Label(hint, "Text", {0, 0}, {720, 120}, "Not enough energy!", Text(60));
    view.HintTween = &hint.AddComponent<TweenScaleAnimation>();
    // Starts hidden. It is switched off after its picture, text and tween are in place, and the
    // view keeps its hold on the tween.
    hint.SetActive(false);
}

void LevelCounter(Engine::GameObject& parent, const HudSystems& s) {
    Engine::GameObject& object =
        Node(parent, "LevelCounter", Anchor::TopRight, {-200, -110}, {360, 100});
    // On the view's own object: the view reads the label beside it. It lies on the battlefield.
    TextStyle style = Outlined(Text(64));
    // Label() would put the text on a child node, so the component is added directly and the
    // style's size and outline are copied over by hand.
    auto& label = object.AddComponent<Engine::TextLabel>("Level {0}");
    label.SetFontSize(style.fontSize);
    label.SetOutline(style.outline, style.outlineColor);
    object.AddComponent<Visual::LevelCounterView>().LevelDispatcher = &s.dispatcher;
}

// Builds the mark that warns of a wave, with an arrow circling it. The view sits on the canvas and
// not on the mark, so hiding the mark leaves the view's own object active.
void WaveWarning(Engine::GameObject& canvas, const HudSystems& s) {
    auto& view = canvas.AddComponent<Visual::WaveWarningView>();
    view.BattleCamera = &s.camera;
    view.EnemySpawner = &s.enemies;
    view.InterfaceRoot = canvas.GetComponent<Engine::UiRect>();
    Engine::GameObject& mark = Node(canvas, "WaveWarning", Anchor::Centre, {0, 0}, {150, 150});
    auto& image = mark.AddComponent<Engine::Image>("icon_warning");
    image.SetRaycastTarget(false);
    mark.AddComponent<Visual::WaveWarningIndicatorView>();
    view.ExclamationMark = &image;
    // A small pivot at the mark's centre. Turning it swings the arrow, its child, around the mark
    // at a distance of 120 while the exclamation picture stays upright.
    Engine::GameObject& anchor = Node(mark, "ArrowAnchor", Anchor::Centre, {0, 0}, {10, 10});
    view.ArrowAnchor = anchor.GetComponent<Engine::UiRect>();
    // Unturned, the arrow points down from below the mark: the anchor's turn (atan2 + 90
    // degrees) then brings it round to the wave.
    Picture(anchor, "Arrow", {0, -ARROW_OFFSET}, {ARROW_SIZE, ARROW_SIZE}, "icon_arrow")
        .transform()
        .SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    view.TopInset = HUD_TOP_INSET;
    view.BottomInset = HUD_BOTTOM_INSET;
    // Distance from the mark's centre to the arrow's outer edge: 120 + 45 = 165. It must follow
    // the arrow's offset and size, which is why it is computed from them.
    view.MarkReach = ARROW_OFFSET + ARROW_SIZE * 0.5f;
    view.HintMargin = HUD_MARGIN;
    mark.SetActive(false);
}

struct MenuParts {
    Visual::BattleMenus& menus;
    Engine::GameObject& guideLayer;
};

// Adds the main menu, the guide layer, the menu screens and the result panels, in that stacking
// order.
MenuParts Menus(Engine::GameObject& canvas, Engine::GameObject& inGameMenu, const HudSystems& s) {
    auto& menus = canvas.AddComponent<Visual::BattleMenus>();
    menus.LevelDispatcher = &s.dispatcher;
    menus.InGameMenu = &inGameMenu;
    MainMenuPanel mainMenu = BuildMainMenu(canvas, s.wallet, menus);
    // Its place between these calls is what puts the layer over the main menu and under the
    // screens and panels built after it.
    Engine::GameObject& guideLayer = Fill(canvas, "TutorialHandLayer");
    BuildMenuScreens(mainMenu, canvas, s);

    // Both result panels get the same in-game menu object as the HUD they cover.
    BuildVictoryPanel(canvas, {s.dispatcher, s.wallet, s.rewards}).CoveredHud = &inGameMenu;
    BuildDefeatPanel(canvas, {s.dispatcher, s.wallet, s.rewards}).CoveredHud = &inGameMenu;
    return {menus, guideLayer};
}

// Prepares the "+{0}" label as a template and gives it to the kill reward, together with the
// canvas as its layer and a function that sets up a copy.
void RewardLabel(Engine::Scene& scene, Engine::GameObject& canvas, const HudSystems& s) {
    Engine::GameObject& label = scene.CreateTemplate("EnergyReceiveView");
    Rect(label, Anchor::Centre, {0, 0}, {220, 90});
    // Floats over the battlefield, snow included.
    TextStyle style = Outlined(Text(64));
    auto& text = label.AddComponent<Engine::TextLabel>("+{0}");
    text.SetFontSize(style.fontSize);
    text.SetOutline(style.outline, style.outlineColor);
    auto& view = label.AddComponent<Visual::EnergyReceiveView>();
    view.RewardBox = label.GetComponent<Engine::TextLabel>();
    s.killReward.EnergyReceiveView = &label;
    s.killReward.ViewLayer = &canvas;
    // Captures nothing and looks the view up on the copy, because the view built above belongs to
    // the template. A copy without that component is left as it is.
    s.killReward.InitView = [](Engine::GameObject& copy, const glm::vec3& position, int reward) {
        if (auto* copied = copy.GetComponent<Visual::EnergyReceiveView>())
            copied->Init(position, reward);
    };
}

}  // namespace

InterfaceParts BuildInterface(Engine::Scene& scene, const HudSystems& s) {
    Engine::GameObject& canvas = scene.CreateGameObject("Canvas");
    auto& layer = canvas.AddComponent<Engine::Canvas>();
    layer.SetReferenceResolution({REFERENCE_WIDTH, REFERENCE_HEIGHT});
    layer.SetScaleMode(Engine::CanvasScaleMode::FitInside);

    // Created first, so the HUD lies beneath the wave warning, the menus and the popups.
    Engine::GameObject& inGame = SafeArea(canvas, "InGameMenu");
    EnergyHud(inGame, s);
    LevelCounter(inGame, s);
    Core::UnitGroupSelectView& bar = SelectionBar(inGame, s);
    auto& inGameMenu = inGame.AddComponent<Visual::InGameMenu>();
    inGameMenu.LevelDispatcher = &s.dispatcher;

    WaveWarning(canvas, s);
    // The bindings name MenuParts' references, so they are the scene's own objects and not copies.
    auto [menus, guideLayer] = Menus(canvas, inGame, s);
    // Set here and not beside LevelDispatcher above, since the BattleMenus component exists only
    // once Menus has run.
    inGameMenu.MainMenu = menus.MainMenu;
    RewardLabel(scene, canvas, s);
    auto& miss = canvas.AddComponent<Visual::PlacementMissView>();
    // Read once, at this moment: the spawner must have its ScreenRaycaster before BuildInterface
    // is called.
    miss.Raycaster = s.spawner.ScreenRaycaster;
    miss.LevelDispatcher = &s.dispatcher;
    BuildProgressPopups(canvas, s);
    Panels::BuildBonusOffers(canvas, s);
    // Last, so it lies over every other screen.
#if KORVANE_DEV_TOOLS
    Panels::BuildCheatPanel(canvas, s.units, s.wallet);
#endif
    return {canvas, inGame, bar, guideLayer};
}

}  // namespace Korvane::Scenes
