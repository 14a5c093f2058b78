/*
 * Exercises how a screen point, a press and release, or injected touch and mouse input finds a UI
 * button, and what that button does when pressed or refused. The fixture sets up one scene with
 * one canvas, and tests hang boxes, labels and groups on it. They then call UiSystem directly, or
 * feed Input and step the runtime so that frames carry the events through. Buttons made by the
 * fixture's helper log their names in one shared list, so a test can check which were clicked and
 * in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace Engine;

// Members are initialised in the order written: the scene and the UI system come out of rt, the
// root out of the scene and the canvas out of the root. Moving one above its source would read it
// before it exists.
class UiInputTest : public ::testing::Test {
protected:
    Testing::TestRuntime rt;
    Scene& scene = rt.Empty();
    UiSystem& ui = rt.runtime.Service<UiSystem>();
    GameObject& root = scene.CreateGameObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    std::vector<std::string> clicks;

    /// A 200 x 200 element with its centre at a screen point.
    GameObject& Box(const char* name, GameObject& parent, glm::vec2 centre) {
        GameObject& o = parent.CreateChild(name);
        UiRect& r = o.AddComponent<UiRect>();
        // A box centred on (500, 500) covers 400 to 600 on both axes. Tests pick their points from
        // these ranges.
        r.SetSize({200, 200});
        r.SetWorldPosition({centre.x, centre.y, 0});
        // The Image is what a point hits. The Button that may join it on the same object only
        // receives the tap.
        o.AddComponent<Image>();
        return o;
    }
    Button& ButtonAt(const char* name, GameObject& parent, glm::vec2 centre) {
        Button& b = Box(name, parent, centre).AddComponent<Button>();
        // Keeps the pointer, not a copy of the text, so name must outlive the button. The callers
        // pass string literals.
        b.OnClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
};

TEST_F(UiInputTest, TapGoesToTheTopMostElementOnly) {
    Button& under = ButtonAt("under", root, {500, 500});
    Button& over = ButtonAt("over", root, {550, 550});
    // The boxes cover 400 to 600 and 450 to 650. (560, 560) is inside both, (420, 420) only in the
    // lower one and (900, 100) in neither.
    EXPECT_EQ(ui.RouteTap({560, 560}), &over);
    EXPECT_EQ(ui.RouteTap({420, 420}), &under);
    EXPECT_EQ(ui.RouteTap({900, 100}), nullptr);
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));

    // A non-interactable button on top swallows the tap: the one below does not get it.
    over.SetInteractable(false);
    EXPECT_EQ(ui.RouteTap({560, 560}), nullptr);
    // A switched-off button component is not there for taps, nor is an inactive object.
    over.SetEnabled(false);
    // With its button off, the Image would still be the topmost target at this point, so it is
    // turned off too and the tap can fall through to the lower box.
    over.Owner().GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(ui.RouteTap({560, 560}), &under);
    under.Owner().SetActive(false);
    EXPECT_EQ(ui.RouteTap({560, 560}), nullptr);
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under", "under"}));
}

TEST_F(UiInputTest, PressAndReleaseClickOnlyOnTheSameButton) {
    Button& a = ButtonAt("a", root, {300, 300});
    ButtonAt("b", root, {700, 700});
    ui.PointerDown({300, 300});
    // The release may be at another point than the press as long as both are on the same button: a
    // covers 200 to 400.
    EXPECT_EQ(ui.PointerUp({320, 310}), &a);
    ui.PointerDown({300, 300});
    EXPECT_EQ(ui.PointerUp({700, 700}), nullptr);  // dragged onto another button
    ui.PointerDown({540, 1500});
    EXPECT_EQ(ui.PointerUp({300, 300}), nullptr);  // pressed on nothing
    // The release before this one has used up the press, so nothing is held any more.
    EXPECT_EQ(ui.PointerUp({300, 300}), nullptr);  // no press at all
    // Made non-interactable while held: the release does not click.
    ui.PointerDown({300, 300});
    a.SetInteractable(false);
    EXPECT_EQ(ui.PointerUp({300, 300}), nullptr);
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

TEST_F(UiInputTest, TapOnAChildGraphicReachesTheButtonAbove) {
    Button& button = ButtonAt("button", root, {500, 500});
    // As a child, the icon is drawn over its parent and takes the hit. It has no Button of its
    // own, so the search climbs to the parent's.
    GameObject& icon = Box("icon", button.Owner(), {500, 500});
    icon.GetComponent<UiRect>()->SetSize({50, 50});
    EXPECT_EQ(ui.RouteTap({500, 500}), &button);
    // A disabled button component lets the tap go on up to an enabled one.
    Button& inner = icon.AddComponent<Button>();
    inner.OnClick.AddListener([this] { clicks.push_back("inner"); });
    inner.SetEnabled(false);
    EXPECT_EQ(ui.RouteTap({500, 500}), &button);
    EXPECT_EQ(clicks, (std::vector<std::string>{"button", "button"}));
}

TEST_F(UiInputTest, OpacityGroupsGateInteractionAndRaycasts) {
    GameObject& panel = root.CreateChild("Panel");
    panel.AddComponent<UiRect>();
    auto& group = panel.AddComponent<OpacityGroup>();
    Button& button = ButtonAt("button", panel, {300, 300});
    // IsInteractable combines the button's own flag with the groups above it, while Interactable
    // reports the own flag alone, which stays true here.
    group.SetInteractable(false);
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_TRUE(button.Interactable());
    // The two group switches are separate: a non-interactable group refuses the tap but its
    // graphics still cover what lies behind, until raycast blocking is turned off as well.
    EXPECT_EQ(ui.RouteTap({300, 300}), nullptr);
    EXPECT_TRUE(ui.IsPointerOverInterface({300, 300}));
    group.SetBlocksRaycasts(false);
    EXPECT_FALSE(ui.IsPointerOverInterface({300, 300}));
    group.SetInteractable(true);
    group.SetBlocksRaycasts(true);
    EXPECT_EQ(ui.RouteTap({300, 300}), &button);

    auto& inner = button.Owner().AddComponent<OpacityGroup>();
    // Nested groups multiply: 0.5 on the panel times 0.5 on the button gives 0.25.
    group.SetOpacity(0.5f);
    inner.SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(button.Owner().GetComponent<Image>()->EffectiveAlpha(), 0.25f);
}

TEST_F(UiInputTest, PointerOverInterfaceSeesOnlyRaycastTargets) {
    GameObject& labelObject = root.CreateChild("Label");
    labelObject.AddComponent<UiRect>().SetSize({400, 100});
    labelObject.GetComponent<UiRect>()->SetWorldPosition({540, 1500, 0});
    auto& label = labelObject.AddComponent<TextLabel>("+4");
    EXPECT_FALSE(ui.IsPointerOverInterface({540, 1500}));  // labels let taps through by default
    label.SetRaycastTarget(true);
    EXPECT_TRUE(ui.IsPointerOverInterface({540, 1500}));
    Box("image", root, {100, 100});
    EXPECT_TRUE(ui.IsPointerOverInterface({100, 100}));
    EXPECT_FALSE(ui.IsPointerOverInterface({540, 960}));
    // Switching the canvas off takes its elements out of the hit test, though the image itself is
    // still enabled.
    canvas.SetEnabled(false);
    EXPECT_FALSE(ui.IsPointerOverInterface({100, 100}));
}

TEST_F(UiInputTest, HigherSortOrderCanvasIsOnTopAndDrawnLast) {
    GameObject& popupRoot = scene.CreateGameObject("Popups");
    popupRoot.AddComponent<Canvas>().SetSortOrder(10);
    Button& popup = ButtonAt("popup", popupRoot, {500, 500});
    // Added after the popup's button, so the result cannot come from the order in which the
    // buttons were made; the sort order of the canvases decides.
    Button& hud = ButtonAt("hud", root, {500, 500});
    EXPECT_EQ(ui.RouteTap({500, 500}), &popup);
    // The list runs from back to front, so the graphic a tap hits first comes last. It holds one
    // entry per box, the Image.
    std::vector<UiGraphic*> draw = ui.DrawList();
    ASSERT_EQ(draw.size(), 2u);
    EXPECT_EQ(&draw[0]->Owner(), &hud.Owner());
    EXPECT_EQ(&draw[1]->Owner(), &popup.Owner());
}

TEST_F(UiInputTest, TouchesAndClicksFromInputReachTheButtonsUnderThem) {
    ButtonAt("touch", root, {300, 300});
    ButtonAt("mouse", root, {700, 700});
    // Each press and its release are injected before any frame runs, so both must survive until
    // the steps below, even when they arrive together.
    Input::InjectTouchBegan(3, {310, 290});
    Input::InjectTouchEnded(3, {310, 290});
    Input::InjectMousePosition({700, 700});
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    for (int i = 0; i < 3; ++i)
        rt.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"touch", "mouse"}));
    // The battlefield asks the same question before it places a unit.
    EXPECT_TRUE(Input::IsPointerOverInterface({300, 300}));
    EXPECT_FALSE(Input::IsPointerOverInterface({540, 1800}));
}

// A finger held on the battle's cards when a result panel opens over them: only a press that
// begins on the panel may press the panel's buttons.
TEST_F(UiInputTest, AButtonThatAppearsUnderAHeldFingerIsNotPressedByIt) {
    ButtonAt("card", root, {300, 300});
    Button& claim = ButtonAt("claim", root, {300, 300});  // drawn over the card
    claim.Owner().SetActive(false);
    // The frame after the press lets it be handled while the buttons are still as they were,
    // before the test shows or hides anything.
    auto hold = [&](int finger, glm::vec2 at) {
        Input::InjectTouchBegan(finger, at);
        rt.Step();
    };
    auto lift = [&](int finger, glm::vec2 at) {
        Input::InjectTouchEnded(finger, at);
        rt.Step();
        rt.Step();
    };
    hold(0, {300, 300});
    claim.Owner().SetActive(true);
    rt.Step();
    lift(0, {300, 300});
    // The card is not clicked either: it took the press, but the release came down on claim.
    EXPECT_TRUE(clicks.empty()) << "the release landed on a button the press never touched";

    // The same with the mouse.
    claim.Owner().SetActive(false);
    Input::InjectMousePosition({300, 300});
    Input::InjectMouseButton(0, true);
    rt.Step();
    claim.Owner().SetActive(true);
    // Here the button appears and the mouse is released before the same frame, so there is no
    // frame in between with the button held over it.
    Input::InjectMouseButton(0, false);
    rt.Step();
    rt.Step();
    EXPECT_TRUE(clicks.empty());

    // A press that begins on the panel's button clicks it, once; so does a second finger's,
    // while a first finger from before the panel stays down.
    hold(0, {300, 300});
    lift(0, {305, 295});
    EXPECT_EQ(clicks, (std::vector<std::string>{"claim"}));
    claim.Owner().SetActive(false);
    // With claim hidden, finger 1 presses the card. Finger 2 then presses claim, so lifting finger
    // 2 clicks claim, and lifting finger 1 over it adds nothing. Presses are tracked per finger.
    hold(1, {300, 300});
    claim.Owner().SetActive(true);
    hold(2, {300, 300});
    lift(2, {300, 300});
    lift(1, {300, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"claim", "claim"}));
}

TEST_F(UiInputTest, APressReachesTheButtonsFeedbackHooksAsWellAsARefusal) {
    Button& button = ButtonAt("b", root, {500, 500});
    int pressed = 0, refused = 0;
    button.OnPressed.Add([&] { ++pressed; });
    button.OnRefused.Add([&] { ++refused; });
    // Taking back the click's listeners leaves the button's own feedback in place.
    button.OnClick.RemoveAllListeners();
    EXPECT_EQ(ui.RouteTap({500, 500}), &button);
    button.SetInteractable(false);
    EXPECT_EQ(ui.RouteTap({500, 500}), nullptr);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(refused, 1);
    // A hidden button refuses nothing: it is not there.
    button.Owner().SetActive(false);
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(refused, 1);
}

// A target bound by component and member function, so that a copied button can be checked for
// calling the copy's counter and not the template's.
class Counter : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

TEST_F(UiInputTest, RemoveAllListenersKeepsSceneWiredOnes) {
    Button& button = ButtonAt("b", root, {500, 500});  // one run-time listener
    std::vector<std::string> order;
    button.OnClick.AddPersistentListener([&] { order.push_back("scene"); });
    button.OnClick.AddListener([&] { order.push_back("runtime"); });
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(order, (std::vector<std::string>{"scene", "runtime"}));

    button.OnClick.RemoveAllListeners();
    // This also counts the listener that ButtonAt added, so two run-time listeners have gone and
    // the scene-wired one is left.
    EXPECT_EQ(button.OnClick.RuntimeListenerCount(), 0u);
    EXPECT_EQ(button.OnClick.PersistentListenerCount(), 1u);
    button.Press();
    EXPECT_EQ(order, (std::vector<std::string>{"scene", "runtime", "scene"}));

    button.SetEnabled(false);
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(UiInputTest, CopiedButtonCallsTheCopyOfItsSceneWiredTarget) {
    GameObject& templ = scene.CreateTemplate("Card");
    auto& counter = templ.AddComponent<Counter>();
    auto& button = templ.AddComponent<Button>();
    button.OnClick.AddPersistentListener(counter, &Counter::Hit);
    // Fails the test if it ever runs, which would mean that the copy took over the template's
    // run-time listener. The template's own button is not pressed.
    button.OnClick.AddListener([] { FAIL() << "run-time listeners stay with their button"; });

    GameObject& copy = Instantiate(templ, &root);
    copy.GetComponent<Button>()->Press();
    EXPECT_EQ(copy.GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter.hits, 0);

    // A scene-wired target that has been destroyed is skipped.
    Destroy(*copy.GetComponent<Counter>());
    // Runs a frame so the destruction has taken effect before the press. The listener on the
    // copied button is still there, but its target is gone.
    rt.Step();
    EXPECT_NO_THROW(copy.GetComponent<Button>()->Press());
}

}  // namespace
