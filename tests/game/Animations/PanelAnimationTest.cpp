/*
 * Checks the show and hide animations of panels and the dispatcher that runs them for a whole
 * panel. Each test builds a panel root with a dispatcher and child animations, then steps time in
 * fixed frames and looks at active flags, opacity, scale, position and the number of live tweens.
 * Showing activates an object and starts its tween, while hiding deactivates it only when its
 * tween has ended, so much of the checking is about what holds between the call and that end.
 * Delays run on game time or real time depending on who starts the show.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Animations/TweenFadeOutAnimation.h"
#include "game/Animations/TweenScaleAnimation.h"
#include "support/TestRuntime.h"

namespace {

using namespace Korvane;
using Engine::Ease;
using Engine::GameObject;
using Engine::OpacityGroup;

class PanelAnimationTest : public ::testing::Test {
protected:
    Testing::TestRuntime rt;
    // Both pointers stay null until Build has run, so a test must call it first.
    GameObject* panel = nullptr;
    TweenAnimationsDispatcher* dispatcher = nullptr;

    /// Builds a panel root with a dispatcher and lets `more` add children; loads the scene.
    template <typename F>
    void Build(F&& more, bool rootActive = true) {
        rt.Load([&](Engine::Scene& s) {
            panel = &s.CreateGameObject("Panel");
            dispatcher = &panel->AddComponent<TweenAnimationsDispatcher>();
            more(*panel);
            // The active flag is set last, after the children exist. Passing false gives a panel
            // whose root has never been active, a state some tests need.
            panel->SetActive(rootActive);
        });
    }
    static TweenScaleAnimation& ScaleChild(GameObject& parent, const char* name,
                                           bool active = false) {
        GameObject& o = parent.CreateChild(name);
        auto& a = o.AddComponent<TweenScaleAnimation>();
        // Half a second is four of the default frames, so two steps are the middle of an animation
        // and four its end.
        a.Duration = 0.5f;
        a.Ease = Ease::Linear;
        // Children start inactive unless asked otherwise, so that a later activation can be put
        // down to the animation.
        o.SetActive(active);
        return a;
    }
    static TweenFadeOutAnimation& FadeChild(GameObject& parent, const char* name,
                                            bool active = false) {
        GameObject& o = parent.CreateChild(name);
        // The fade works on the group of its own object and throws a SetupError when there is
        // none.
        o.AddComponent<OpacityGroup>();
        auto& a = o.AddComponent<TweenFadeOutAnimation>();
        a.Duration = 0.5f;
        a.Ease = Ease::OutQuad;
        o.SetActive(active);
        return a;
    }
    // Tweens are counted by the object they are bound to: a scale animation binds its tween to the
    // game object, a fade to the OpacityGroup. Asking for the wrong one gives 0.
    int TweensOn(const Engine::Object& o) {
        return rt.runtime.Service<Engine::TweenManager>().CountFor(o);
    }
    // An eighth of a second is exact in binary floating point, so summed frames hit 0.5 or 1.5
    // exactly and the checks at a delay's edge do not depend on rounding.
    void Step(int frames = 1, float dt = 0.125f) { rt.Step(frames, dt); }
};

TEST_F(PanelAnimationTest, OppositeEasesPairInAndOutFormsOnly) {
    Build([](GameObject&) {});
    auto& a = ScaleChild(*panel, "A");
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InBack, Ease::OutBack},       {Ease::InBounce, Ease::OutBounce},
        {Ease::InCirc, Ease::OutCirc},       {Ease::InCubic, Ease::OutCubic},
        {Ease::InElastic, Ease::OutElastic}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InQuad, Ease::OutQuad},       {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint}};
    for (auto [in, out] : pairs) {
        EXPECT_EQ(a.GetOppositeEase(in), out);
        EXPECT_EQ(a.GetOppositeEase(out), in);
    }
    // These have no partner and come back unchanged, the sine pair included.
    for (Ease own :
         {Ease::InSine, Ease::OutSine, Ease::InOutQuad, Ease::InOutBack, Ease::Linear, Ease::Flash})
        EXPECT_EQ(a.GetOppositeEase(own), own);
}

TEST_F(PanelAnimationTest,
       FadePanelSlidesInBecomesInteractableOnlyAtTheEndAndHidesWithTheOppositeEase) {
    TweenFadeOutAnimation* fade = nullptr;
    Build([&](GameObject& root) {
        fade = &FadeChild(root, "Popup");
        // This is the resting place. Showing starts at rest plus Offset, 10 - 100 = -90, and ends
        // at 10; hiding goes the same way back.
        fade->gameObject().GetTransform().SetLocalPosition({0, 10, 0});
        fade->Offset = {0, -100, 0};
    });
    auto& group = *fade->GetComponent<OpacityGroup>();
    // Cleared first, so that the true seen at the end can only come from the finished fade-in.
    group.SetInteractable(false);
    fade->Show();
    EXPECT_TRUE(fade->gameObject().ActiveSelf());
    EXPECT_EQ(group.Opacity(), 0.0f);
    EXPECT_EQ(fade->transform().LocalPosition(), glm::vec3(0, -90, 0));
    Step(2);  // half way, out-quad
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(group.Opacity(), 0.75f);
    EXPECT_FALSE(group.Interactable());
    Step(2);
    EXPECT_FLOAT_EQ(group.Opacity(), 1.0f);
    EXPECT_TRUE(group.Interactable());
    EXPECT_EQ(fade->transform().LocalPosition(), glm::vec3(0, 10, 0));

    fade->Hide();
    // Taps are shut out as soon as hiding starts, not when the panel is gone.
    EXPECT_FALSE(group.Interactable());
    Step(2);  // in-quad on the way out
    // In-quad at half time is 0.25 of the way, so opacity has dropped from 1 to 0.75 and y has
    // moved 25 of its 100 units.
    EXPECT_FLOAT_EQ(group.Opacity(), 0.75f);
    EXPECT_FLOAT_EQ(fade->transform().LocalPosition().y, 10.0f - 25.0f);
    Step(2);
    EXPECT_FALSE(fade->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(fade->transform().LocalPosition().y, -90.0f);
}

TEST_F(PanelAnimationTest, AFadePanelHiddenBeforeItsFadeInEndsNeverBecomesInteractable) {
    TweenFadeOutAnimation* fade = nullptr;
    Build([&](GameObject& root) { fade = &FadeChild(root, "Popup"); });
    auto& group = *fade->GetComponent<OpacityGroup>();
    fade->Show();
    Step(2);  // half way in
    fade->Hide();
    // Four frames have now passed since Show, the moment the fade-in would have opened the group;
    // the hide has to keep that from happening.
    Step(2);  // the fade-in's end passes while the panel fades out
    EXPECT_FALSE(group.Interactable());
    Step(2);
    EXPECT_FALSE(fade->gameObject().ActiveSelf());
    fade->Show();  // shown again, it opens to taps at the end of its own fade-in
    Step(4);
    EXPECT_TRUE(group.Interactable());
}

TEST_F(PanelAnimationTest, HideOnAnInactiveFadePanelDoesNothingButAScalePanelStillShrinks) {
    TweenFadeOutAnimation* fade = nullptr;
    TweenScaleAnimation* scale = nullptr;
    Build([&](GameObject& root) {
        fade = &FadeChild(root, "Fade");
        scale = &ScaleChild(root, "Scale");
    });
    // Set to true so that a hide which went ahead would show itself by clearing it.
    fade->GetComponent<OpacityGroup>()->SetInteractable(true);
    fade->Hide();
    scale->Hide();
    EXPECT_EQ(TweensOn(*fade->GetComponent<OpacityGroup>()), 0);
    EXPECT_TRUE(fade->GetComponent<OpacityGroup>()->Interactable());
    // The scale animation does not look at the active flag, so a tween runs on an inactive object
    // and leaves its scale at zero.
    EXPECT_EQ(TweensOn(scale->gameObject()), 1);
    Step(4);
    EXPECT_FALSE(scale->gameObject().ActiveSelf());
    EXPECT_EQ(scale->transform().LocalScale(), glm::vec3(0.0f));
}

TEST_F(PanelAnimationTest, DisabledAnimationIsSkippedByShowButStillHidden) {
    TweenScaleAnimation *kept = nullptr, *disabled = nullptr;
    Build([&](GameObject& root) {
        kept = &ScaleChild(root, "Kept");
        disabled = &ScaleChild(root, "Disabled", true);
    });
    // As the first battle keeps a panel out of view: deactivate, then disable the component.
    disabled->gameObject().SetActive(false);
    disabled->SetEnabled(false);
    // The dispatcher passes over a disabled component altogether: no activation and no tween.
    dispatcher->Show();
    EXPECT_TRUE(kept->gameObject().ActiveSelf());
    EXPECT_FALSE(disabled->gameObject().ActiveSelf());
    EXPECT_EQ(TweensOn(disabled->gameObject()), 0);

    disabled->gameObject().SetActive(true);  // something else shows it meanwhile
    // Hiding does not ask whether the component is enabled, so a panel shown by other means is
    // still put away.
    dispatcher->Hide();
    EXPECT_EQ(TweensOn(disabled->gameObject()), 1);
    Step(4);
    EXPECT_FALSE(disabled->gameObject().ActiveSelf());
    EXPECT_FALSE(kept->gameObject().ActiveSelf());
}

TEST_F(PanelAnimationTest,
       ShowOnEnableAnimationIsShownByActivationAndNotReplayedWhenAlreadyActive) {
    TweenScaleAnimation* onEnable = nullptr;
    Build([&](GameObject& root) {
        onEnable = &ScaleChild(root, "OnEnable");
        onEnable->ShowOnEnable = true;
    });
    dispatcher->Show();
    EXPECT_TRUE(onEnable->gameObject().ActiveSelf());
    // The dispatcher activates the object and the activation starts the show. A count of 2 would
    // mean that the dispatcher had started it as well.
    EXPECT_EQ(TweensOn(onEnable->gameObject()), 1);  // Delay 0: shown inside the activation
    Step(4);
    EXPECT_EQ(onEnable->transform().LocalScale(), glm::vec3(1.0f));

    dispatcher->Show();
    // The object is already active, so there is no fresh activation to trigger a show, and the
    // panel stays at full size without a flicker.
    EXPECT_EQ(TweensOn(onEnable->gameObject()), 0);
    EXPECT_EQ(onEnable->transform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(PanelAnimationTest, ShowOnEnableWaitsItsDelayInRealTime) {
    TweenFadeOutAnimation* fade = nullptr;
    Build([&](GameObject& root) {
        fade = &FadeChild(root, "Fade");
        fade->ShowOnEnable = true;
        fade->Delay = 0.5f;
    });
    // With game time stopped, any progress of the delay must come from real time.
    Engine::Time::SetTimeScale(0.0f);
    fade->gameObject().SetActive(true);
    // Opacity drops to zero at activation, before the tween exists, so the panel is not visible
    // during its delay.
    EXPECT_EQ(fade->GetComponent<OpacityGroup>()->Opacity(), 0.0f);
    EXPECT_EQ(TweensOn(*fade->GetComponent<OpacityGroup>()), 0);
    Step(3);  // 375 ms
    EXPECT_EQ(TweensOn(*fade->GetComponent<OpacityGroup>()), 0);
    Step(1);  // 500 ms
    EXPECT_EQ(TweensOn(*fade->GetComponent<OpacityGroup>()), 1);
}

TEST_F(PanelAnimationTest, DelayZeroShowsInTheCallPositiveDelayWaitsGameTimeAndAPauseHoldsIt) {
    TweenScaleAnimation *now = nullptr, *later = nullptr;
    Build([&](GameObject& root) {
        now = &ScaleChild(root, "Now");
        later = &ScaleChild(root, "Later");
        later->Delay = 0.5f;
    });
    dispatcher->Show();
    EXPECT_TRUE(now->gameObject().ActiveSelf());
    EXPECT_FALSE(later->gameObject().ActiveSelf());
    Engine::Time::SetTimeScale(0.0f);
    // Twenty paused frames are 2.5 s of real time, well past the 0.5 s delay, and none of it
    // counts.
    Step(20);
    EXPECT_FALSE(later->gameObject().ActiveSelf());
    Engine::Time::SetTimeScale(1.0f);
    // Three frames give 0.375 s of game time; the fourth reaches 0.5 s.
    Step(3);
    EXPECT_FALSE(later->gameObject().ActiveSelf());
    Step(1);
    EXPECT_TRUE(later->gameObject().ActiveSelf());
}

TEST_F(PanelAnimationTest, DelayedShowIsAbandonedWhenThePanelIsDeactivated) {
    TweenScaleAnimation* later = nullptr;
    Build([&](GameObject& root) {
        later = &ScaleChild(root, "Later");
        later->Delay = 0.25f;
    });
    dispatcher->Show();
    // Deactivating the root drops the pending show; the four frames that follow run to 0.5 s,
    // twice the delay.
    panel->SetActive(false);
    Step(4);
    EXPECT_FALSE(later->gameObject().ActiveSelf());
}

TEST_F(PanelAnimationTest, ShowAfterDelayWaitsWallClockTimeEvenWhilePaused) {
    Build([](GameObject& root) { ScaleChild(root, "A"); }, false);
    int shown = 0;
    dispatcher->OnShown.Add([&] { ++shown; });
    Engine::Time::SetTimeScale(0.0f);
    // The root is inactive here, so the wait has to go on without its object being active. Twelve
    // frames of 0.125 s make up the 1.5 s.
    dispatcher->ShowAfterDelay(1.5f);
    Step(11, 0.125f);  // 1375 ms
    EXPECT_FALSE(panel->ActiveSelf());
    Step(1, 0.125f);  // 1500 ms
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(dispatcher->IsShown());
    EXPECT_EQ(shown, 1);
}

TEST_F(PanelAnimationTest, FirstShowOfANeverActivePanelBuildsTheListFirst) {
    TweenScaleAnimation* child = nullptr;
    Build([&](GameObject& root) { child = &ScaleChild(root, "Child"); }, false);
    bool activeWhenRaised = false;
    // Records the child's state at the moment of the event, which proves that the children are
    // activated before OnShown is raised.
    dispatcher->OnShown.Add([&] { activeWhenRaised = child->gameObject().ActiveSelf(); });
    dispatcher->Show();
    EXPECT_TRUE(activeWhenRaised);
    EXPECT_TRUE(dispatcher->IsShown());
}

TEST_F(PanelAnimationTest, OwnAnimationIsListedTwiceUnlessLeftOutAndLeftOutChildrenAreSkipped) {
    TweenScaleAnimation *own = nullptr, *skipped = nullptr;
    Build([&](GameObject& root) {
        own = &root.AddComponent<TweenScaleAnimation>();
        own->Duration = 0.5f;
        skipped = &ScaleChild(root, "Skipped");
        skipped->DontIncludeInDispatcher = true;
    });
    dispatcher->Show();
    // The animation on the root itself is run twice by one Show, hence two tweens on the panel.
    EXPECT_EQ(TweensOn(*panel), 2);
    EXPECT_FALSE(skipped->gameObject().ActiveSelf());

    // The own animation's hide deactivates the root, which also clears IsShown.
    dispatcher->Hide();
    // Hide also runs it twice, and as no frame has passed, the two show tweens are still alive
    // beside the two new ones.
    EXPECT_EQ(TweensOn(*panel), 4);
    EXPECT_FALSE(dispatcher->IsShown());
    dispatcher->Show();
    // Eight frames are twice the duration. The second Show does not call off the hides already
    // under way, so they end by deactivating the root and the panel finishes hidden.
    Step(8);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(dispatcher->IsShown());
}

TEST_F(PanelAnimationTest, OwnAnimationLeftOutIsStillListedOnce) {
    Build([&](GameObject& root) {
        auto& own = root.AddComponent<TweenScaleAnimation>();
        // The flag takes away one of the two listings, not both, so a single tween remains.
        own.DontIncludeInDispatcher = true;
    });
    dispatcher->Show();
    EXPECT_EQ(TweensOn(*panel), 1);
}

TEST_F(PanelAnimationTest, FadeWithoutAnOpacityGroupIsASetupError) {
    TweenFadeOutAnimation* fade = nullptr;
    Build([&](GameObject& root) {
        GameObject& o = root.CreateChild("NoGroup");
        fade = &o.AddComponent<TweenFadeOutAnimation>();
        o.SetActive(false);
    });
    // The object is activated before the missing group is noticed, so it stays active after the
    // exception. That is why the Hide below gets past its check for inactive objects and throws
    // too.
    EXPECT_THROW(fade->Show(), Engine::SetupError);
    EXPECT_THROW(fade->Hide(), Engine::SetupError);  // now active
    fade->gameObject().SetActive(false);
    // On an inactive object Hide returns before it looks for the group, so the missing one goes
    // unnoticed.
    EXPECT_NO_THROW(fade->Hide());
    fade->ShowOnEnable = true;
    // A hook's exception is logged by the engine rather than thrown through SetActive.
    Engine::LogCapture log;
    fade->gameObject().SetActive(true);
    EXPECT_EQ(log.Count(Engine::LogKind::Error, "has no OpacityGroup"), 1);
}

TEST_F(PanelAnimationTest, SwitchFollowsTheOwnActiveFlag) {
    TweenScaleAnimation* a = nullptr;
    Build([&](GameObject& root) { a = &ScaleChild(root, "A"); });
    // Switch shows an inactive object and hides an active one. The first animation is run to its
    // end before the second call.
    a->Switch();
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    Step(4);
    a->Switch();
    Step(4);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
}

}  // namespace
