/*
 * Creates one popup template in the scene and a full-screen canvas layer whose controller refers
 * to that template. The popup consists of a backdrop, a card with three skin emblems, two bar
 * pieces in each gap and a button that hides it. Texts and unit icons are left blank here, and the
 * view holds references to them so they can be filled for the unit being shown. Fade, card scaling
 * and sound are tied to the popup being enabled, so activating it is enough to start them.
 */
#include "game/Scenes/Panels/UnitPopupPanel.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Animations/TweenFadeOutAnimation.h"
#include "game/Animations/TweenScaleAnimation.h"
#include "game/Audio/PlayOnEnable.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Visual/Looks/IconArt.h"
#include "game/Visual/Looks/ShopArt.h"
#include "game/Visual/Popups/UnitPopupController.h"
#include "game/Visual/Popups/UnitPopupView.h"

namespace Korvane::Scenes::Panels {
namespace {

// Emblems of 180 at a step of 300 leave gaps of 120, which the bar pieces must fit. The row spans
// 2 x 300 + 180 = 780 of the card's 960.
constexpr float EMBLEM_STEP = 300.0f;
constexpr float EMBLEM_SIZE = 180.0f;

Visual::UnitPopupView& UnitPopupTemplate(Engine::Scene& scene) {
    Engine::GameObject& popup = scene.CreateTemplate("UnitPopup");
    // Larger than any screen: its backdrop catches every tap while the popup is up.
    Rect(popup, Anchor::Centre, {0, 0}, {REFERENCE_WIDTH * 3, REFERENCE_HEIGHT * 3});
    popup.AddComponent<Engine::Image>().SetColor({0.02f, 0.03f, 0.08f, 0.6f});
    popup.AddComponent<Engine::OpacityGroup>();
    auto& fade = popup.AddComponent<TweenFadeOutAnimation>();
    fade.ShowOnEnable = true;
    fade.Duration = 0.25f;
    popup.AddComponent<Audio::PlayOnEnable>().Sound = Audio::SoundLibrary::Unlock();
    auto& view = popup.AddComponent<Visual::UnitPopupView>();
    view.TweenDispatcher = &popup.AddComponent<TweenAnimationsDispatcher>();

    Engine::GameObject& card = Card(popup, "Card", {0, 40}, {960, 880});
    // Relies on Card having added the scale tween; the result is dereferenced unchecked.
    card.GetComponent<TweenScaleAnimation>()->ShowOnEnable = true;
    view.Heading = &Label(card, "Heading", {0, 350}, {900, 100}, "", Title(80));
    view.UnitName =
        &Label(card, "Name", {0, 235}, {900, 110}, "", Text(72, {0.2f, 0.22f, 0.3f, 1}));
    view.ProgressBarPassedIcon = Visual::ShopArt::BAR_PASSED;
    for (int i = 0; i < 3; ++i) {
        // Centres the row on the middle emblem: indices 0, 1 and 2 give -300, 0 and 300.
        float x = EMBLEM_STEP * static_cast<float>(i - 1);
        std::string n = std::to_string(i);
        Engine::Image& emblem =
            Picture(card, "Emblem" + n, {x, 40}, {EMBLEM_SIZE, EMBLEM_SIZE},
                    i == 0 ? Visual::ShopArt::EMBLEM_REACHED : Visual::ShopArt::EMBLEM_LOCKED);
        // Emblems, icons, numbers and locks share the index `i`, so one skin's parts are found at
        // the same position in all four collections. Icon, number and lock are children of the
        // emblem and move with it.
        view.Emblemes.emplace_back(&emblem);
        view.UnitSkinIcons.emplace_back(&Picture(emblem.Owner(), "Icon", {0, 0}, {130, 130}, ""));
        view.EmblemesTextBox.emplace_back(
            &Label(emblem.Owner(), "Number", {0, -130}, {120, 70}, "", Title(60)));
        view.Locks[static_cast<std::size_t>(i)] =
            &Picture(emblem.Owner(), "Lock", {55, -55}, {100, 100}, Visual::IconArt::LOCK);
    }
    // Two pieces in each gap between emblems.
    for (int i = 0; i < 2; ++i) {
        // Measured from the centre of the emblem to the left of the gap: 90 + 30 = 120, then 180.
        // The left pieces land at -180 and -120, the right ones at 120 and 180. At 56 wide they
        // stay 4 units apart and inside the 120 gap.
        float offset = EMBLEM_SIZE / 2 + 30.0f + 60.0f * static_cast<float>(i);
        view.LeftProgressBars.emplace_back(&Picture(card, "LeftBar" + std::to_string(i),
                                                    {-EMBLEM_STEP + offset, 40}, {56, 30},
                                                    Visual::ShopArt::BAR_EMPTY));
        view.RightProgressBars.emplace_back(&Picture(card, "RightBar" + std::to_string(i),
                                                     {offset, 40}, {56, 30},
                                                     Visual::ShopArt::BAR_EMPTY));
    }
    Engine::Button& close = WideButton(card, "ContinueButton", {0, -320}, "Continue");
    close.OnClick.AddPersistentListener(view, &Visual::UnitPopupView::Hide);
    return view;
}

}  // namespace

Visual::UnitPopupController& BuildUnitPopups(Engine::GameObject& canvas) {
    Engine::GameObject& layer = Fill(canvas, "UnitPopups");
    auto& controller = layer.AddComponent<Visual::UnitPopupController>();
    // The controller gets the template, not a popup on the layer. `canvas` must already be in a
    // scene, because GetScene is dereferenced.
    controller.PopupView = &UnitPopupTemplate(*canvas.GetScene());
    return controller;
}

}  // namespace Korvane::Scenes::Panels
