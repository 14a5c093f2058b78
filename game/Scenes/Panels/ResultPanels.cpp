/*
 * Builds the two end-of-level panels, which share one layout and differ in title, colours, sound
 * and the screen component added at the end. ResultPanel makes the hidden panel, hangs the wheel
 * and the plain claim in it, then ties both to a ResultWindow on the panel's root. Screen has to
 * run after that, because it copies the reward and wheel views out of the finished window. The
 * components point to the dispatcher, wallet and reward config for as long as they live, while the
 * ResultPanelSystems struct itself is not kept.
 */
#include "game/Scenes/Panels/ResultPanels.h"

#include <cmath>
#include <iterator>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Scenes/Panels/BalanceViews.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Visual/DefeatScreenView.h"
#include "game/Visual/Looks/RewardArt.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/RewardScreenView.h"
#include "game/Visual/SpinWheelView.h"
#include "game/Visual/VictoryScreenView.h"

namespace Korvane::Scenes::Panels {
namespace {

constexpr float WHEEL_RADIUS = 300.0f;
// Labels stay upright and are 150 wide, so one straight left or right of the centre reaches 222 +
// 75 = 297, just inside the rim at 300.
constexpr float SLOT_LABEL_RADIUS = 222.0f;
// The Claim button's place: above the unit bar (which ends UNIT_BAR_TOP over the bottom edge).
constexpr glm::vec2 CLAIM_SIZE{640.0f, 150.0f};
constexpr float CLAIM_GAP = 30.0f;
// Taken in turn by slot index modulo four. Eight slots make two full rounds, so slot 7 (colour 3)
// and its neighbour slot 0 (colour 0) differ; with five slots, neighbours 4 and 0 would both get
// colour 0.
const glm::vec4 SLICE_COLOURS[] = {{0.98f, 0.55f, 0.25f, 1},
                                   {0.3f, 0.65f, 0.95f, 1},
                                   {0.55f, 0.85f, 0.35f, 1},
                                   {0.75f, 0.45f, 0.9f, 1}};

// Filled by position in the two Build functions: swapping the two strings or the two colours still
// compiles.
struct ResultLook {
    const char* name;
    const char* title;
    glm::vec4 titleTop, titleBottom;
};

// The wheel: slices and their labels at i x step degrees (counter-clockwise from up), and the
// arrow's pivot at the centre.
Visual::SpinWheelView& Wheel(Engine::GameObject& card, const ResultPanelSystems& s) {
    // The card reaches 500 either side of its centre. The wheel takes -120 to 480, the rewards row
    // -275 to -145 and the ad button -475 to -315, so moving one means checking the others.
    Engine::GameObject& wheel = Node(card, "Wheel", {0, 180}, {2 * WHEEL_RADIUS, 2 * WHEEL_RADIUS});
    // On the wheel itself: the arrow turns only while the panel is up.
    auto& view = wheel.AddComponent<Visual::SpinWheelView>();
    view.PlayerWallet = &s.wallet;
    const int count = static_cast<int>(std::size(WHEEL_MULTIPLIERS));
    const float step = 360.0f / static_cast<float>(count);
    const float sliceSize = WHEEL_RADIUS * 256.0f / 250.0f;  // the sprite's wedge is 250 of 256
    for (int i = 0; i < count; ++i) {
        Engine::Image& slice = Picture(wheel, "Slice" + std::to_string(i), {0, 0},
                                       {sliceSize, sliceSize}, Visual::RewardArt::WHEEL_SLICE);
        // The pivot is the wedge's tip, the middle of its bottom edge. With the tip on the wheel's
        // centre, the rotation below swings the wedge round the wheel; about its own middle it
        // would turn in place.
        slice.Rect()->SetPivot({0.5f, 0.0f});
        slice.Rect()->SetAnchoredPosition({0, 0});
        slice.SetColor(SLICE_COLOURS[i % std::size(SLICE_COLOURS)]);
        slice.transform().SetLocalEulerAngles({0, 0, step * static_cast<float>(i)});
    }
    // A second loop, so the labels come after the last slice and draw over them; in a single loop
    // slice i + 1 could cover label i. For slot 2 of eight, a is 90 degrees and the label lands at
    // (-222, 0), left of the centre, where slice 2 was turned to.
    for (int i = 0; i < count; ++i) {
        const float a = glm::radians(step * static_cast<float>(i));
        glm::vec2 at = SLOT_LABEL_RADIUS * glm::vec2(-std::sin(a), std::cos(a));
        // Outlined: the slices' colours and the arrow pass behind the text.
        TextStyle style = Outlined(Text(56, {1.0f, 1.0f, 1.0f, 1.0f}));
        Engine::TextLabel& label =
            Label(wheel, "Slot" + std::to_string(i), at, {150, 76}, "x{0}", style);
        // No angle is stored with a slot: its index alone ties a multiplier to its place. The 5x
        // at index 4 sits at 180 degrees, straight down.
        view.Slots.push_back({&label, WHEEL_MULTIPLIERS[i]});
    }
    // The pointer is 190 high and centred 95 above this anchor, so its base rests on the anchor
    // and turning the anchor sweeps it like a clock hand. The hub is added later and covers the
    // base.
    Engine::GameObject& arrow = Node(wheel, "ArrowAnchor", {0, 0}, {10, 10});
    Picture(arrow, "Pointer", {0, 95}, {80, 190}, Visual::RewardArt::WHEEL_POINTER);
    Picture(wheel, "Hub", {0, 0}, {110, 110}, Visual::RewardArt::WHEEL_HUB);
    view.ArrowAnchor = &arrow;

    view.ClaimButton =
        &WideButton(card, "WheelClaimButton", {0, -395}, "Watch ad: {0} + {1}", {760, 160});
    view.ClaimButtonText = &ButtonLabel(*view.ClaimButton);
    view.ClaimButtonText->SetFontSize(60);
    // The listener captures a Ref and tests it, so a tap that comes after the view is gone does
    // nothing.
    Engine::Ref<Visual::SpinWheelView> viewRef = &view;
    view.ClaimButton->OnClick.AddPersistentListener([viewRef] {
        if (viewRef) viewRef->ClaimReward();
    });
    return view;
}

// The rewards as they are, and the plain claim that pays them and leaves the window.
Visual::RewardScreenView& PlainClaim(Engine::GameObject& content, Engine::GameObject& card,
                                     Engine::GameObject& root, const ResultPanelSystems& s,
                                     Engine::Button*& claimButton) {
    // Sits on the root, which stays active while the panel is hidden, unlike the wheel's view
    // inside the content.
    auto& view = root.AddComponent<Visual::RewardScreenView>();
    view.PlayerWallet = &s.wallet;
    Engine::GameObject& row = Node(card, "Rewards", {0, -210}, {820, 130});
    Picture(row, "CoinIcon", {-330, 0}, {110, 110}, Visual::RewardArt::ICON_COIN);
    view.MoneyTextBox =
        &Label(row, "Money", {-160, 0}, {220, 120}, "{0}", Text(90, {1.0f, 0.88f, 0.4f, 1.0f}));
    Picture(row, "CrystalIcon", {90, 0}, {110, 110}, Visual::RewardArt::ICON_CRYSTAL);
    view.CrystalTextBox =
        &Label(row, "Crystals", {260, 0}, {220, 120}, "{0}", Text(90, {0.82f, 0.72f, 1.0f, 1.0f}));
    // Anchored above the unit bar's place: a finger still on a unit card never claims.
    Engine::Button& claim =
        WideButton(content, "ClaimButton", {0, 0}, "Claim {0} + {1}", CLAIM_SIZE);
    // The centre lands 340 + 30 + 75 = 445 above the bottom edge, so the button covers 370 to 520.
    // In the smallest area, 1920 high, the card ends at 960 + 80 - 500 = 540, which leaves 20
    // units between them; a taller area widens the gap.
    Pin(*claim.GetComponent<Engine::UiRect>(), Anchor::Bottom,
        {0, UNIT_BAR_TOP + CLAIM_GAP + CLAIM_SIZE.y / 2});
    view.ClaimButtonText = &ButtonLabel(claim);
    claimButton = &claim;
    view.ClaimButtonText->SetFontSize(68);
    view.CountSeconds = REWARD_COUNT_SECONDS;
    return view;
}

Visual::ResultWindow& ResultPanel(Engine::GameObject& canvas, const ResultLook& look,
                                  const ResultPanelSystems& s) {
    // Default options, so the panel has no sound of its own; the result's sound goes to the screen
    // component.
    Panel panel = FullScreenPanel(canvas, look.name);
    Engine::GameObject& content = panel.area;
    BalanceRow(content, s.wallet);
    Engine::TextLabel& title =
        Label(content, "Title", {0, 700}, {740, 160}, look.title, Title(140));
    title.SetGradient(look.titleTop, look.titleBottom);
    Engine::GameObject& card = Card(content, "Card", {0, 80}, {960, 1000});
    card.GetComponent<Engine::Image>()->SetColor({0.16f, 0.2f, 0.34f, 0.96f});

    Visual::SpinWheelView& wheel = Wheel(card, s);
    // PlainClaim fills this through its reference parameter, so it has to run before the window is
    // wired below.
    Engine::Button* claim = nullptr;
    Visual::RewardScreenView& plain = PlainClaim(content, card, panel.root, s, claim);

    auto& window = panel.root.AddComponent<Visual::ResultWindow>();
    window.LevelDispatcher = &s.dispatcher;
    window.Panel = &panel.dispatcher;
    window.RewardScreen = &plain;
    window.WheelView = &wheel;
    window.ClaimButton = claim;
    Engine::Ref<Visual::ResultWindow> windowRef = &window;
    window.ClaimButton->OnClick.AddPersistentListener([windowRef] {
        if (windowRef) windowRef->Claim();
    });
    return window;
}

// TScreen must have the six members set here under these names. It joins the ResultWindow on the
// same object, which is how PanelGallery tells the victory window from the defeat one.
template <typename TScreen>
void Screen(Visual::ResultWindow& window, const ResultPanelSystems& s, Engine::AudioClipPtr sfx) {
    auto& screen = window.Owner().AddComponent<TScreen>();
    screen.LevelDispatcher = &s.dispatcher;
    screen.RewardConfig = &s.rewards;
    screen.RewardScreen = window.RewardScreen;
    screen.WheelView = window.WheelView;
    screen.SFX = std::move(sfx);
    screen.Delay = RESULT_DELAY;
}

}  // namespace

Visual::ResultWindow& BuildVictoryPanel(Engine::GameObject& canvas, const ResultPanelSystems& s) {
    Visual::ResultWindow& window = ResultPanel(
        canvas, {"VictoryPanel", "Victory!", {1.0f, 0.95f, 0.4f, 1}, {1.0f, 0.55f, 0.1f, 1}}, s);
    Screen<Visual::VictoryScreenView>(window, s, Audio::SoundLibrary::Victory());
    return window;
}

Visual::ResultWindow& BuildDefeatPanel(Engine::GameObject& canvas, const ResultPanelSystems& s) {
    Visual::ResultWindow& window = ResultPanel(
        canvas, {"DefeatPanel", "Defeat", {1.0f, 0.6f, 0.55f, 1}, {0.95f, 0.3f, 0.25f, 1}}, s);
    Screen<Visual::DefeatScreenView>(window, s, Audio::SoundLibrary::Defeat());
    return window;
}

}  // namespace Korvane::Scenes::Panels
