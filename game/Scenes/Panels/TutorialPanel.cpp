/*
 * Builds the shared pointing hand, a reusable dimming overlay and the first battle's guidance,
 * then stores references to the guidance parts in the tutorial that runs them. The hand has to
 * exist first, because BuildTutorialPanel takes it as an argument. All the guidance hangs from one
 * root node, whose place beside the selection bar settles how the whole group is layered. The
 * frame, restriction zone, overlay and hand start inactive, while the root itself stays active and
 * only the hint's label is disabled.
 */
#include "game/Scenes/Panels/TutorialPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenFadeOutAnimation.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Visual/Looks/TutorialArt.h"
#include "game/Visual/RestrictionZoneView.h"
#include "game/Visual/TutorialHand.h"

namespace Korvane::Scenes::Panels {
namespace {

using Visual::TutorialArt;

constexpr float HAND_SIZE = 200.0f;
const glm::vec2 DASHLINE_SIZE{static_cast<float>(TutorialArt::DASHLINE_WIDTH),
                              static_cast<float>(TutorialArt::DASHLINE_HEIGHT)};

// Where each kind is placed on the first location, canvas units from the screen's centre once
// the camera has arrived: walls furthest out, fighters behind them.
struct KindMarks {
    glm::vec2 dashline;
    glm::vec2 handZone;  // the hand rests at the marker's lower right corner
};
// Each hand point lies 250 right of its marker's centre and 90 below it, here -170 - 90 = -260.
// The numbers are typed in, not computed, so moving a marker means moving its hand point as well.
constexpr KindMarks BARRICADE_MARKS{{0, -170}, {250, -260}};
constexpr KindMarks MELEE_MARKS{{0, -375}, {250, -465}};
constexpr KindMarks RANGED_MARKS{{0, -545}, {250, -635}};

// Gives the object an opacity group and a fade tween with the given duration. Callers keep the
// returned tween when something else must run it; the hand ignores it.
TweenFadeOutAnimation& Fading(Engine::GameObject& object, float duration) {
    object.AddComponent<Engine::OpacityGroup>();
    auto& fade = object.AddComponent<TweenFadeOutAnimation>();
    fade.Duration = duration;
    return fade;
}

// A position with nothing to draw: the node gets no picture, and only its rectangle is handed on.
// It relies on Node giving each object a UiRect, since the result is dereferenced unchecked.
Engine::UiRect& Mark(Engine::GameObject& parent, const char* name, glm::vec2 position) {
    return *Node(parent, name, position, {10, 10}).GetComponent<Engine::UiRect>();
}

}  // namespace

Visual::TutorialHand& BuildTutorialHand(Engine::GameObject& layer) {
    // The hand object's origin is the fingertip, so it points and clicks about that point.
    Engine::GameObject& hand = Node(layer, "TutorialHand", {0, 0}, {10, 10});
    // The 128 pixel picture is drawn 200 units wide, so one pixel is 1.5625 units. The offset
    // below moves the fingertip onto the origin: a tip 24 pixels left of the picture's centre
    // shifts the picture 37.5 units right. The vertical offset is negated because the tip is
    // measured downwards from the top, while canvas y grows upwards.
    float scale = HAND_SIZE / 128.0f;
    Picture(hand, "Picture",
            {(64.0f - TutorialArt::HAND_TIP_X) * scale, -(64.0f - TutorialArt::HAND_TIP_Y) * scale},
            {HAND_SIZE, HAND_SIZE}, TutorialArt::HAND);
    Fading(hand, 0.25f);
    auto& view = hand.AddComponent<Visual::TutorialHand>();
    hand.SetActive(false);
    return view;
}

// Returns the tween, not the object, so the caller can run the fade and still reach the overlay
// through gameObject(), for example to add a text to it.
TweenAnimation& BuildDimmingOverlay(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& overlay = Fill(parent, name);
    auto& image = overlay.AddComponent<Engine::Image>();
    image.SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    image.SetRaycastTarget(true);  // nothing under the overlay takes a tap
    auto& fade = Fading(overlay, 0.3f);
    overlay.SetActive(false);
    return fade;
}

void BuildTutorialPanel(Engine::GameObject& inGameMenu, Core::UnitGroupSelectView& bar,
                        Visual::TutorialHand& hand, Core::Tutorial& tutorial) {
    // The bar should be a direct child of `inGameMenu`, because its sibling index is reused for
    // this root among the menu's children.
    Engine::GameObject& root = Fill(inGameMenu, "TutorialObject");
    // Below the selection bar, so the buttons stay above the overlay and the restriction.
    root.SetSiblingIndex(bar.gameObject().SiblingIndex());

    // One frame serves all three unit kinds. It starts at the barricade place, and the
    // DashlineRect marks below hold the place for each kind.
    Engine::GameObject& dashline = Node(root, "Dashline", BARRICADE_MARKS.dashline, DASHLINE_SIZE);
    Picture(dashline, "Frame", {0, 0}, DASHLINE_SIZE, TutorialArt::DASHLINE);
    tutorial.Dashline = &Fading(dashline, 0.25f);
    dashline.SetActive(false);

    Engine::GameObject& zone = Fill(root, "TutorialFirstLevelRestrictionZone");
    auto& restriction = zone.AddComponent<Visual::RestrictionZoneView>();
    // The zone refers to the frame's own rectangle, not to a copy of its numbers, so the hole and
    // the visible frame share one position.
    restriction.Hole = dashline.GetComponent<Engine::UiRect>();
    const char* sides[] = {"Left", "Right", "Top", "Bottom"};
    for (std::size_t i = 0; i < 4; ++i) {
        // The blockers start with no size, so they cover nothing until they are laid out. Their
        // index order is left, right, top, bottom, and the names must stay in step with it.
        Engine::GameObject& blocker = Node(zone, sides[i], {0, 0}, {0, 0});
        auto& image = blocker.AddComponent<Engine::Image>();
        // Fully transparent, yet still a raycast target: the blocker stops touches without being
        // seen.
        image.SetColor({0, 0, 0, 0});
        image.SetRaycastTarget(true);
        restriction.Blockers[i] = blocker.GetComponent<Engine::UiRect>();
    }
    tutorial.TutorialFirstLevelRestrictionZone = &zone;
    zone.SetActive(false);  // switched on when the guided sequence begins
    tutorial.LevelBlackScreen = &BuildDimmingOverlay(root, "LevelBlackScreen");

    tutorial.BarricadeDashlineRect = &Mark(root, "BarricadeDashlineRect", BARRICADE_MARKS.dashline);
    tutorial.MeleeDashlineRect = &Mark(root, "MeleeDashlineRect", MELEE_MARKS.dashline);
    tutorial.RangedDashlineRect = &Mark(root, "RangedDashlineRect", RANGED_MARKS.dashline);
    tutorial.BarricadeZone = &Mark(root, "BarricadeZone", BARRICADE_MARKS.handZone);
    tutorial.MeleeZone = &Mark(root, "MeleeZone", MELEE_MARKS.handZone);
    tutorial.RangedZone = &Mark(root, "RangedZone", RANGED_MARKS.handZone);

    // Added after the overlay under the same root, so the text is drawn over the dimming.
    auto& hint = Label(root, "SpawnHint", {0, 420}, {1040, 200},
                       "Hold your finger inside the frame\nto place units", Title(60));
    hint.SetEnabled(false);
    tutorial.SpawnHint = &hint;

    tutorial.TutorialObject = &root;
    tutorial.TutorialHand = &hand;
    tutorial.UnitGroupSelectView = &bar;
    // The bar needs its buttons before this runs, in the order barricade, melee, ranged. With
    // fewer than three, these references keep the values they had.
    if (bar.Views.size() >= 3) {
        tutorial.BarricadeView = bar.Views[0];
        tutorial.MeleeView = bar.Views[1];
        tutorial.RangedView = bar.Views[2];
    }
}

}  // namespace Korvane::Scenes::Panels
