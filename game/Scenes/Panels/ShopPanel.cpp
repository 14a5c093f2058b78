/*
 * Builds the shop as an opaque full-screen panel with three columns of unit cards, one per unit
 * type. A single card template is made first and handed to the columns, whose layouts copy it for
 * their units; the columns share one catalogue and one wallet. ShopScreen on the panel's root is
 * what the Back button closes and the button in the menu's corner opens.
 */
#include "game/Scenes/Panels/ShopPanel.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Units/UnitType.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Scenes/Panels/BalanceViews.h"
#include "game/Scenes/Panels/SkinProgressWidget.h"
#include "game/Visual/Looks/IconArt.h"
#include "game/Visual/Looks/ShopArt.h"
#include "game/Visual/Shop/ShopColumnView.h"
#include "game/Visual/Shop/ShopScreen.h"
#include "game/Visual/Shop/ShopUnitView.h"
#include "game/Visual/Shop/ShopUnitsLayout.h"
#include "game/Visual/Shop/ShopUnlockTaskView.h"
#include "game/Visual/Shop/UnitLevelProgressView.h"
#include "game/Visual/Widgets/CameraCullTrigger.h"

namespace Korvane::Scenes::Panels {
namespace {

constexpr glm::vec2 SHOP_CARD_SIZE{320.0f, 310.0f};
// From one card's centre to the next: cards are 310 high, so 10 units stay free between them, and
// a step under 310 would make them overlap.
constexpr float SHOP_CARD_STEP = 320.0f;

// One card, the template every column copies per unit.
Visual::ShopUnitView& ShopCardTemplate(Engine::Scene& scene) {
    Engine::GameObject& card = scene.CreateTemplate("ShopUnitCard");
    Rect(card, Anchor::Centre, {0, 0}, SHOP_CARD_SIZE);
    // This background is the graphic that makes the card tappable. The pictures laid over it let
    // taps through, so a tap on the icon or the lock still selects the card.
    card.AddComponent<Engine::Image>(Visual::ShopArt::CARD);
    auto& view = card.AddComponent<Visual::ShopUnitView>();
    view.Button = &ButtonWithSound(card);
    // Bound as object and method rather than as a lambda: a closure over the template's view would
    // keep naming that view in each copied card.
    view.Button->OnClick.AddPersistentListener(view, &Visual::ShopUnitView::Select);
    view.UnlockSound = Audio::SoundLibrary::Unlock();

    // As large as the card and added before the other pictures, so it lies beneath them.
    view.ChosenBG =
        &Picture(card, "ChosenBG", {0, 0}, SHOP_CARD_SIZE, Visual::ShopArt::CARD_CHOSEN);
    view.UnitIcon = &Picture(card, "Icon", {0, 103}, {96, 96}, "");
    // Shares the icon's centre and comes after it, so it draws over the icon.
    view.Lock = &Picture(card, "Lock", {0, 103}, {80, 80}, Visual::IconArt::LOCK);
    view.Selected = &Picture(card, "Selected", {122, 118}, {56, 56}, Visual::ShopArt::ICON_CHECK);
    view.ProgressView = &SkinProgress(card, {0, 27}, 280);

    // The strip's background takes the taps: a strip for sale buys, any other passes them to the
    // card (its control is switched off once the unit is unlocked).
    Engine::GameObject& task = Node(card, "UnlockTask", {0, -80}, {304, 140});
    task.AddComponent<Engine::Image>("panel_rounded").SetColor({0.05f, 0.06f, 0.1f, 0.8f});
    auto& taskView = task.AddComponent<ShopUnlockTaskView>();
    taskView.Button = &ButtonWithSound(task);
    // Goes to the card's view, not the strip's: selecting and unlocking both end in ShopUnitView.
    taskView.Button->OnClick.AddPersistentListener(view, &Visual::ShopUnitView::Unlock);
    taskView.Icons = {"", Visual::ShopArt::ICON_BRANCH, "", Visual::IconArt::CRYSTAL};
    taskView.BonusIcon = Visual::ShopArt::ICON_BONUS;
    taskView.Image = &Picture(task, "Icon", {-124, 0}, {44, 44}, "");
    // Spans -104 to 148 across a strip that reaches 152 either side, starting about where the icon
    // ends (-102). The height of 136 gives three lines about 45 units each at font size 36.
    taskView.TextBox = &Label(task, "Text", {22, 0}, {252, 136}, "", Text(36));
    taskView.TextBox->SetWrapping(true);  // requirements run to three lines
    view.UnlockTaskView = &taskView;
    return view;
}

void ShopColumn(Engine::GameObject& content, Visual::ShopUnitView& cardTemplate,
                Core::UnitsDataProvider& units, Core::PlayerWallet& wallet, Core::UnitType type,
                const char* title, float x) {
    Engine::GameObject& column =
        Node(content, std::string(title) + "Column", {x, -60}, {SHOP_CARD_SIZE.x, 1400});
    auto& view = column.AddComponent<Visual::ShopColumnView>();
    view.DataProvider = &units;
    view.Type = type;
    Label(column, "Title", {0, 680}, {SHOP_CARD_SIZE.x, 64}, title, Title(56));
    view.TypeLevelBox = &Label(column, "TypeLevel", {0, 620}, {SHOP_CARD_SIZE.x, 52}, "Level {0}",
                               Text(40, {1.0f, 0.92f, 0.6f, 1.0f}));
    // The column's top is 700 above its centre, so this node's centre is at 435 and its upper edge
    // at 590, just under the level line, which ends at 594. The headings are placed from the
    // column's centre and this node from its top, so changing the height of 1400 shifts them
    // against each other.
    Engine::GameObject& cards =
        Node(column, "Cards", Anchor::Top, {0, -265}, {SHOP_CARD_SIZE.x, SHOP_CARD_SIZE.y});
    auto& layout = cards.AddComponent<Visual::ShopUnitsLayout>();
    layout.ShopColumnView = &view;
    layout.UnitViewTemplate = &cardTemplate;
    layout.Wallet = &wallet;
    // Negative because y grows upwards: the cards run down the column.
    layout.Spacing = {0.0f, -SHOP_CARD_STEP};
}

}  // namespace

Visual::ShopScreen& BuildShop(Engine::GameObject& canvas, Engine::GameObject& menuCorner,
                              Core::PlayerWallet& wallet, Core::UnitsDataProvider& units,
                              Engine::Camera& camera) {
    PanelOptions options;
    // Fully opaque, since the world behind is not drawn while the shop is up; the default popup
    // backdrop would show that gap.
    options.backdrop = {0.03f, 0.04f, 0.09f, 1.0f};
    Panel panel = FullScreenPanel(canvas, "Shop", options);
    Engine::GameObject& content = panel.area;
    // A screen of its own: while it fully covers the field the camera draws none of the world.
    auto& cull = panel.content.AddComponent<CameraCullTrigger>();
    cull.Camera = &camera;
    cull.NewMask = 0;
    // Taken from the same object the trigger sits on, so it relies on FullScreenPanel having put
    // an OpacityGroup on the content.
    cull.OpacityGroup = panel.content.GetComponent<Engine::OpacityGroup>();
    BalanceRow(content, wallet);
    Label(content, "Title", {0, 720}, {500, 120}, "Shop", Title(110));

    // The template is created in the canvas's scene, so the canvas must already belong to one.
    Visual::ShopUnitView& cardTemplate = ShopCardTemplate(*canvas.GetScene());
    // Columns 320 wide set 350 apart leave 30 between them, and the outer edges at 350 + 160 = 510
    // stay within the 540 of half the reference width.
    ShopColumn(content, cardTemplate, units, wallet, Core::UnitType::Barricade, "Barricade", -350);
    ShopColumn(content, cardTemplate, units, wallet, Core::UnitType::Melee, "Melee", 0);
    ShopColumn(content, cardTemplate, units, wallet, Core::UnitType::Ranged, "Ranged", 350);

    auto& screen = panel.root.AddComponent<Visual::ShopScreen>();
    screen.Panel = &panel.dispatcher;
    Engine::Ref<Visual::ShopScreen> ref = &screen;
    screen.BackButton = &WideButton(content, "BackButton", {0, -830}, "Back", {460, 150});
    screen.BackButton->OnClick.AddPersistentListener([ref] {
        if (ref) ref->Close();
    });
    // Lives outside the panel, so it can be tapped while the shop is hidden. Raised by 20 to make
    // room for its caption: together they span -100 to 105 around the corner's centre.
    screen.OpenButton =
        &IconButton(menuCorner, "ShopButton", {0, 20}, {170, 170}, Visual::ShopArt::ICON_SHOP);
    Label(screen.OpenButton->Owner(), "Label", {0, -95}, {200, 50}, "Shop", Title(44));
    screen.OpenButton->OnClick.AddPersistentListener([ref] {
        if (ref) ref->Open();
    });
    return screen;
}

}  // namespace Korvane::Scenes::Panels
