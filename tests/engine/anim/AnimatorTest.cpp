// The animator: clip sampling relative to the rest pose, transitions on booleans, triggers and
// exit times, cross-fade weights, interruptions, events, frozen time, copies and set-up errors.

#include <gtest/gtest.h>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Errors.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/TestRuntime.h"

namespace {

using Engine::AnimationClip;
using Engine::Animator;
using Engine::AnimatorControllerBuilder;
using Engine::KeyInterpolation;

// At a tenth of a second per frame, expected times can be read off the step counts: five steps
// play 0.5 s.
constexpr float DT = 0.1f;
constexpr KeyInterpolation LINEAR = KeyInterpolation::Linear;

// Idle holds the arm still, Walk raises it 10 units over 1 s (looping), Attack turns it 90
// degrees once over 0.5 s and goes back to Idle at its end; Victory from any state.
Engine::AnimatorControllerPtr Soldier(float fade = 0.0f) {
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    // A single key holds its value for the whole clip, and zero means no offset from the arm's
    // rest position.
    idle->Move("Arm", {{0.0f, {0, 0, 0}}}, LINEAR);
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
    walk->Move("Arm", {{0.0f, {0, 0, 0}}, {1.0f, {0, 10, 0}}}, LINEAR);
    walk->Event(0.5f, "Step");
    // Exit times count in clip lengths, so the ExitTime(1.0) out of this state comes after 0.5 s,
    // not 1 s.
    auto attack = std::make_shared<AnimationClip>("Attack", 0.5f, false);
    attack->Rotate("Arm", {{0.0f, {0, 0, 0}}, {0.5f, {90, 0, 0}}}, LINEAR);
    attack->Event(0.0f, "Strike");
    auto victory = std::make_shared<AnimationClip>("Victory", 1.0f, false);
    victory->Scale("Arm", {{0.0f, {2, 2, 2}}});
    AnimatorControllerBuilder b("Soldier");
    b.Bool("IsMoving").Trigger("Attack").Trigger("Win");
    b.State("Idle", idle).State("Walk", walk).State("Attack", attack).State("Victory", victory);
    b.Transition("Idle", "Walk").When("IsMoving").Fade(fade);
    b.Transition("Walk", "Idle").WhenNot("IsMoving").Fade(fade);
    b.Transition("Idle", "Attack").When("Attack").Fade(fade);
    b.Transition("Attack", "Idle").ExitTime(1.0f).Fade(fade);
    // Victory has no transition of its own, so a figure that has won stays there whatever IsMoving
    // or Attack do afterwards.
    b.AnyState("Victory").When("Win").Fade(fade);
    return b.Build();
}

// Keeps event names in order of arrival, repeats included, so tests can compare both which events
// were sent and how often.
class Listener : public Engine::AnimationEventReceiver {
public:
    std::vector<std::string> heard;
    void OnAnimationEvent(const std::string& name) override { heard.push_back(name); }
};

// Builds a figure whose arm sits two levels down, so a clip that says only "Arm" must find the
// bone by name below the animator's object. Each test adds its Animator with Make, once the rest
// pose is in place, and then drives time with Step.
class Animators : public ::testing::Test {
protected:
    Animators() {
        // With a rest pose away from zero and unit scale, keys that replaced the pose instead of
        // building on it would show: a zero offset must leave the arm at (1, 2, 3).
        arm.GetTransform().SetLocalPosition({1, 2, 3});
        arm.GetTransform().SetLocalScale({1, 0.5f, 1});
    }
    Animator& Make(Engine::AnimatorControllerPtr controller) {
        return figure.AddComponent<Animator>(std::move(controller));
    }
    void Step(int frames = 1) { rt.Step(frames, DT); }
    glm::vec3 ArmAt() const { return arm.GetTransform().LocalPosition(); }
    // The angle is the total turn away from identity and has no sign. It equals the pitch only
    // while the arm turns about one axis from an identity rest rotation.
    float ArmPitch() const { return glm::degrees(glm::angle(arm.GetTransform().LocalRotation())); }

    // Members are built in this order: the runtime, the scene taken from it, then each object from
    // the one above. Moving a line up would use an object before it exists.
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    Engine::GameObject& figure = scene.CreateGameObject("Figure");
    Engine::GameObject& body = figure.CreateChild("Body");
    Engine::GameObject& arm = body.CreateChild("Arm");
};

TEST_F(Animators, ClipsMoveBonesFromTheirRestPoseLoopingOrHoldingTheEnd) {
    Animator& a = Make(Soldier());
    Step();
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(ArmAt(), glm::vec3(1, 2, 3)) << "Idle's zero offset keeps the rest position";
    a.SetBool("IsMoving", true);
    Step();  // enters Walk at time 0
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    Step(4);  // 0.4 s into the loop
    EXPECT_NEAR(ArmAt().y, 2.0f + 4.0f, 1e-4f);
    Step(8);  // 1.2 s: wrapped round to 0.2
    EXPECT_NEAR(ArmAt().y, 2.0f + 2.0f, 1e-4f);
    // Normalised time keeps counting across loops and reads 1.2, while the pose uses the wrapped
    // 0.2.
    EXPECT_NEAR(a.NormalizedTime(), 1.2f, 1e-4f);

    a.SetBool("IsMoving", false);
    Step();
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(ArmAt(), glm::vec3(1, 2, 3)) << "a bone the clip leaves alone returns to rest";
    a.SetTrigger("Win");
    // The first step enters Victory and 29 more play 2.9 s, far past the end of the 1 s clip, so
    // the doubled scale must hold.
    Step(30);
    EXPECT_EQ(a.CurrentStateName(), "Victory");
    EXPECT_EQ(arm.GetTransform().LocalScale(), glm::vec3(2, 1, 2)) << "scale keys multiply rest";
}

TEST_F(Animators, RotationKeysTurnABoneWithinItsRestRotation) {
    auto clip = std::make_shared<AnimationClip>("Nod", 1.0f, false);
    clip->Rotate("Arm", {{0.0f, {0, 0, 0}}, {1.0f, {90, 0, 0}}}, LINEAR);
    AnimatorControllerBuilder b("Nod");
    b.State("Nod", clip);
    const Engine::AnimatorControllerPtr controller = b.Build();
    // Without a rest turn the order of multiplication cannot be seen; a rest yaw of 90 degrees
    // tells rest times key from key times rest.
    for (const glm::vec3 rest : {glm::vec3(0), glm::vec3(0, 90, 0)}) {
        arm.GetTransform().SetLocalEulerAngles(rest);
        const glm::quat built = arm.GetTransform().LocalRotation();
        Animator& a = Make(controller);
        Step(5);  // halfway: 45 degrees of the key
        const glm::quat expected = built * Engine::Transform::FromEuler({45, 0, 0});
        // A quaternion and its negative are the same rotation, so the dot product is compared
        // without its sign.
        EXPECT_GT(std::abs(glm::dot(arm.GetTransform().LocalRotation(), expected)), 1.0f - 1e-6f)
            << "rest " << rest.y;
        // The old animator goes, and a frame runs, before the next pass sets a new rest turn and
        // adds another animator to the same figure.
        Engine::Destroy(&a);
        Step();
    }
}

TEST_F(Animators, SmoothKeysEaseInAndOut) {
    auto clip = std::make_shared<AnimationClip>("Bob", 1.0f, false);
    // Without an interpolation argument the keys ease by smoothstep. At 0.2 that is 3 x 0.04 - 2 x
    // 0.008 = 0.104, where linear keys would give 0.2.
    clip->Move("Arm", {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}});
    AnimatorControllerBuilder b("Bob");
    b.State("Bob", clip);
    Make(b.Build());
    Step(2);  // the first update already plays a step: 0.2 s, smoothstep(0.2) = 0.104
    EXPECT_NEAR(ArmAt().y - 2.0f, 0.104f, 1e-4f);
    Step(3);  // 0.5 s: halfway either way
    EXPECT_NEAR(ArmAt().y - 2.0f, 0.5f, 1e-4f);
    Step(20);
    EXPECT_NEAR(ArmAt().y - 2.0f, 1.0f, 1e-5f) << "a clip that does not loop holds its end";
}

TEST_F(Animators, ATriggerIsConsumedByTheTransitionItFiresAndWaitsUntilOneCan) {
    Animator& a = Make(Soldier());
    a.SetBool("IsMoving", true);
    Step();
    ASSERT_EQ(a.CurrentStateName(), "Walk");
    a.SetTrigger("Attack");
    Step(3);
    EXPECT_EQ(a.CurrentStateName(), "Walk") << "Walk has no transition on Attack";
    EXPECT_TRUE(a.IsTriggerSet("Attack")) << "so the trigger stays set";
    // Walk can be left only through IsMoving going false or through Win, so the waiting trigger
    // gets its chance once Idle is the current state.
    a.SetBool("IsMoving", false);
    Step();  // Walk -> Idle
    Step();  // Idle -> Attack, consuming the trigger
    EXPECT_EQ(a.CurrentStateName(), "Attack");
    EXPECT_FALSE(a.IsTriggerSet("Attack"));
    // The exit time brings it back once the half-second strike has played, and only once.
    Step(5);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    // Another full second would show a second strike if the trigger were still set, since Idle
    // goes to Attack whenever it is.
    Step(10);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(Animators, ExitTimeWaitsForTheClipToPlayThatFar) {
    Animator& a = Make(Soldier());
    a.SetTrigger("Attack");
    Step(2);  // into Attack, then 0.1 s
    ASSERT_EQ(a.CurrentStateName(), "Attack");
    // The key turns 90 degrees in 0.5 s, so 0.1 s gives 18 degrees and 0.4 s gives 72.
    EXPECT_NEAR(ArmPitch(), 18.0f, 0.01f);
    Step(3);  // 0.4 s: not yet at the end
    EXPECT_EQ(a.CurrentStateName(), "Attack");
    EXPECT_NEAR(ArmPitch(), 72.0f, 0.01f);
    Step();  // 0.5 s: at the end, back to Idle
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    // The fade is 0 and Idle has no rotation keys, so the arm is back at rest in the very frame
    // the strike ends, and 90 degrees is never seen here.
    EXPECT_NEAR(ArmPitch(), 0.0f, 0.01f);
}

TEST_F(Animators, AnExitTimeWithAConditionFiresOnceBothHoldInEitherOrder) {
    auto roll = std::make_shared<AnimationClip>("Roll", 1.0f, false);
    roll->Move("Arm", {{0.0f, {0, 0, 0}}});
    AnimatorControllerBuilder b("Roll");
    // Both states play the same clip, so only the state's name shows whether the transition fired.
    b.Bool("Go").State("Roll", roll).State("Stop", roll);
    b.Transition("Roll", "Stop").When("Go").ExitTime(0.5f).Fade(0.0f);
    const Engine::AnimatorControllerPtr controller = b.Build();
    // Go set (and a moment later set off and on again) before the exit time, or after it.
    for (const auto& [goAt, firesAt] : {std::pair{2, 5}, std::pair{8, 8}}) {
        // The first update already plays a step, so update 5 reaches 0.5 s, the exit time. Go set
        // at update 2 has to wait until then. Go set at update 8 fires in that same update,
        // because the exit time has passed and stays passed.
        Animator& a = Make(controller);
        for (int update = 1; update <= 10; ++update) {
            if (update == goAt) {
                // No update runs between these calls, so the transition sees only the last value.
                a.SetBool("Go", true);
                a.SetBool("Go", false);
                a.SetBool("Go", true);
            }
            Step();
            EXPECT_EQ(a.CurrentStateName(), update < firesAt ? "Roll" : "Stop")
                << "Go at " << goAt << ", update " << update;
        }
        Engine::Destroy(&a);
        Step();
    }
}

TEST_F(Animators, CrossFadesBlendBothStatesByTheShareOfTheFadeGone) {
    Animator& a = Make(Soldier(0.4f));
    a.SetBool("IsMoving", true);
    Step();  // the fade into Walk begins
    // The outgoing state stays current until the fade is over; the incoming one is reported as
    // next.
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(a.NextStateName(), "Walk");
    EXPECT_TRUE(a.IsInTransition());
    // The weight is the incoming state's share, and the frame that starts the fade adds nothing to
    // it.
    EXPECT_FLOAT_EQ(a.TransitionWeight(), 0.0f);
    EXPECT_EQ(ArmAt(), glm::vec3(1, 2, 3));
    Step(2);  // 0.2 s of 0.4: half of Walk's pose (arm up 2) over Idle's (0)
    EXPECT_NEAR(a.TransitionWeight(), 0.5f, 1e-5f);
    EXPECT_NEAR(ArmAt().y, 2.0f + 0.5f * 2.0f, 1e-4f);
    Step(2);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a.TransitionWeight(), 1.0f);
    // Walk's clock ran during the fade, so it is 0.4 s in and the arm is 4 units up, not at the
    // start of the clip.
    EXPECT_NEAR(ArmAt().y, 2.0f + 4.0f, 1e-4f);
}

TEST_F(Animators, AnInterruptedFadeStartsFromThePoseItLeft) {
    Animator& a = Make(Soldier(0.4f));
    a.SetBool("IsMoving", true);
    Step(3);  // halfway into Walk (0.2 s of it): the arm is 0.5 x 2 up
    EXPECT_NEAR(ArmAt().y, 3.0f, 1e-4f);
    // Idle is still the current state here, yet the transition that fires belongs to Walk, the
    // state being faded in.
    a.SetBool("IsMoving", false);
    // Walk -> Idle interrupts. This frame shows what the first fade reached (0.75 x 3 up):
    // no jump. That pose is held and faded out.
    Step();
    EXPECT_EQ(a.NextStateName(), "Idle");
    EXPECT_NEAR(ArmAt().y, 2.0f + 2.25f, 1e-4f);
    Step(2);
    // Half of the new fade is gone, so half of the held 2.25 is left: 1.125 above rest.
    EXPECT_NEAR(ArmAt().y, 2.0f + 0.5f * 2.25f, 1e-4f);
    Step(2);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(ArmAt(), glm::vec3(1, 2, 3));
}

TEST_F(Animators, AnyStateSkipsTheStateAlreadyPlayingUnlessAllowed) {
    auto clip = std::make_shared<AnimationClip>("Pose", 1.0f, true);
    clip->Move("Arm", {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}}, LINEAR);
    for (bool toSelf : {false, true}) {
        AnimatorControllerBuilder b("Self");
        b.Trigger("Again").State("Pose", clip);
        b.AnyState("Pose").When("Again").CanTransitionToSelf(toSelf).Fade(0.0f);
        Animator& a = Make(b.Build());
        Step(5);
        a.SetTrigger("Again");
        Step();
        // The two values must differ: a restart consumes the trigger, while a skipped transition
        // leaves it set.
        EXPECT_NE(a.IsTriggerSet("Again"), toSelf);
        // Five steps played 0.5 s. The sixth either restarts the clip at 0 or carries on to 0.6.
        EXPECT_NEAR(a.NormalizedTime(), toSelf ? 0.0f : 0.6f, 1e-4f) << toSelf;
        Engine::Destroy(&a);
        Step();
    }
}

TEST_F(Animators, PausedGameTimeOrSpeedZeroHoldsThePose) {
    Animator& a = Make(Soldier());
    a.SetBool("IsMoving", true);
    Step(4);
    const glm::vec3 held = ArmAt();
    const float time = a.NormalizedTime();
    // A frozen frame adds no time at all, so the pose and the clock are compared exactly, without
    // a tolerance.
    Engine::Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_EQ(ArmAt(), held);
    EXPECT_EQ(a.NormalizedTime(), time);
    // Game time runs again before the speed is set to 0, so the next ten frames test the speed
    // alone.
    Engine::Time::SetTimeScale(1.0f);
    a.SetSpeed(0.0f);
    Step(10);
    EXPECT_EQ(ArmAt(), held);
    a.SetSpeed(2.0f);
    Step();
    // At speed 2 one step of 0.1 s plays 0.2 s of a clip 1 s long.
    EXPECT_NEAR(a.NormalizedTime(), time + 0.2f, 1e-5f);
    EXPECT_THROW(a.SetSpeed(-1.0f), Engine::ArgumentError);
}

TEST_F(Animators, EventsReachReceiversOncePerPass) {
    // The receiver sits on a child, so events have to reach objects below the one that holds the
    // animator.
    auto& listener = body.AddComponent<Listener>();
    Animator& a = Make(Soldier());
    a.SetTrigger("Attack");
    Step(2);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"Strike"}) << "an event at 0 is sent";
    // This gives the strike time to end: IsMoving starts Walk only from Idle. Clearing the list
    // then drops the Strike already heard.
    Step(10);
    listener.heard.clear();
    a.SetBool("IsMoving", true);
    // The first step only enters Walk, and the other 25 pass the event at 0.5, 1.5 and 2.5 s.
    Step(26);  // 2.5 s of Walk: its event at 0.5 s passed three times
    EXPECT_EQ(listener.heard, std::vector<std::string>(3, "Step"));
    listener.SetEnabled(false);
    Step(10);
    EXPECT_EQ(listener.heard.size(), 3u) << "a disabled receiver hears nothing";
}

TEST_F(Animators, CopiesBindTheirOwnBonesAndSkipInactiveOnes) {
    Engine::GameObject& templ = scene.CreateTemplate("Figure");
    templ.AddComponent<Animator>(Soldier());
    Engine::GameObject& spare = templ.CreateChild("Spare");
    spare.SetActive(false);
    spare.CreateChild("Arm");  // an inactive skin's bone of the same name comes first
    Engine::GameObject& skin = templ.CreateChild("Skin");
    skin.CreateChild("Arm");
    Engine::GameObject& copy = Engine::Instantiate(templ);
    auto* animator = copy.GetComponent<Animator>();
    animator->SetBool("IsMoving", true);
    Step(6);
    // One step enters Walk and five play 0.5 s, which lifts this arm 5 units from a rest position
    // of zero.
    EXPECT_NEAR(copy.FindChild("Skin/Arm")->GetTransform().LocalPosition().y, 5.0f, 1e-4f);
    EXPECT_EQ(copy.FindChild("Spare/Arm")->GetTransform().LocalPosition(), glm::vec3(0.0f));
    // A copy that kept the template's bones would move this arm instead of its own.
    EXPECT_EQ(templ.FindChild("Skin/Arm")->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(Animators, PosedFiguresStayInOneInstancedBatchAtTheirPosedPlaces) {
    Engine::GameObject& templ = scene.CreateTemplate("Figure");
    templ.AddComponent<Animator>(Soldier());
    Engine::GameObject& hand = templ.CreateChild("Arm").CreateChild("Hand");
    // The hand sits one unit out from the arm, so turning the arm also moves the hand, and its
    // place shows both position and rotation keys.
    hand.GetTransform().SetLocalPosition({0, 0, 1});
    hand.AddComponent<Engine::MeshRenderer>(Engine::MeshFactory::Shared(Engine::PrimitiveKind::Box),
                                            std::make_shared<Engine::Material>());
    std::vector<Engine::GameObject*> figures;
    for (int i = 0; i < 10; ++i) {
        figures.push_back(
            &Engine::Instantiate(templ, glm::vec3(2.0f * i, 0, 0), glm::quat(1, 0, 0, 0)));
        // Half of them walk, half strike: every pose differs.
        if (i % 2)
            figures.back()->GetComponent<Animator>()->SetTrigger("Attack");
        else
            figures.back()->GetComponent<Animator>()->SetBool("IsMoving", true);
    }
    // The first step enters Walk or Attack and three more play 0.3 s: walkers are 3 units up, and
    // strikers have turned 0.3 / 0.5 x 90 = 54 degrees.
    Step(4);
    Engine::RenderQueue queue;
    queue.Collect(scene, Engine::RenderView{});
    ASSERT_EQ(queue.Batches().size(), 1u);
    ASSERT_EQ(queue.Batches()[0]->instances.size(), 10u);
    // Figures and instances are matched by index, so the batch must list them in the order they
    // were created.
    for (int i = 0; i < 10; ++i) {
        // Column 3 of the model matrix is its translation, the place where the hand is drawn.
        const glm::vec3 drawn(queue.Batches()[0]->instances[static_cast<std::size_t>(i)].model[3]);
        EXPECT_NEAR(glm::distance(drawn, figures[static_cast<std::size_t>(i)]
                                             ->FindChild("Arm/Hand")
                                             ->GetTransform()
                                             .Position()),
                    0.0f, 1e-4f);
    }
    // The struck arm turned 54 degrees down by now: its hand is drawn off the z axis.
    const glm::vec3 struck(queue.Batches()[0]->instances[1].model[3]);
    EXPECT_NEAR(struck.y, -std::sin(glm::radians(54.0f)), 1e-3f);
}

// The same script of parameter changes, a fade interrupted and a jump, in drawn frames and in
// frames nobody draws; each frame's pose as a reader of the arm sees it, and the events heard.
struct Played {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::vector<std::string> heard;
    int unposedFrames = 0;  // frames whose arm still showed an older pose before it was asked
};

// Each call builds its own runtime and scene, so both runs start from the same state and differ
// only in whether frames are drawn. Parameters change before the step of their frame, which makes
// that step the first to see them.
Played PlayScript(bool drawn) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    Engine::GameObject& figure = scene.CreateGameObject("Figure");
    Engine::GameObject& arm = figure.CreateChild("Body").CreateChild("Arm");
    arm.GetTransform().SetLocalPosition({1, 2, 3});
    auto& listener = figure.AddComponent<Listener>();
    Animator& a = figure.AddComponent<Animator>(Soldier(0.3f));
    rt.runtime.SetFramesDrawn(drawn);
    Played out;
    for (int frame = 0; frame < 30; ++frame) {
        if (frame == 1) a.SetBool("IsMoving", true);
        if (frame == 3) a.SetBool("IsMoving", false);  // interrupts the fade into Walk
        if (frame == 12) a.SetTrigger("Attack");
        // IsMoving has been false since frame 3, so Walk's transition back to Idle is open as soon
        // as the jump lands.
        if (frame == 20) a.Play("Walk");
        const glm::vec3 before = arm.GetTransform().LocalPosition();
        rt.Step(1, DT);
        // This must come before PoseAbove, which brings the arm up to date and would hide that the
        // step wrote nothing. Only positions are compared, so a frame that merely turns the arm
        // counts as unposed too.
        if (arm.GetTransform().LocalPosition() == before) ++out.unposedFrames;
        Animator::PoseAbove(arm);
        out.positions.push_back(arm.GetTransform().LocalPosition());
        out.rotations.push_back(arm.GetTransform().LocalRotation());
    }
    out.heard = listener.heard;
    return out;
}

TEST(AnimatorPosing, UndrawnFramesPoseOnlyWhenAskedAndThenExactlyAsDrawnOnes) {
    const Played drawn = PlayScript(true);
    const Played undrawn = PlayScript(false);
    // Equality is exact: a pose worked out late must match the one written at once to the last
    // bit.
    EXPECT_EQ(undrawn.positions, drawn.positions);
    EXPECT_EQ(undrawn.rotations, drawn.rotations);
    EXPECT_EQ(undrawn.heard, drawn.heard);
    // Two empty lists would also be equal, so the script has to have sent at least one event.
    EXPECT_FALSE(drawn.heard.empty());
    EXPECT_EQ(undrawn.unposedFrames, 30) << "nothing was written until asked";
    // Drawn frames do not reach zero either, because the arm's position stands still while Idle
    // plays.
    EXPECT_LT(drawn.unposedFrames, 30);
}

TEST_F(Animators, UnknownParametersAreReportedOnceAndIgnored) {
    Engine::LogCapture log;
    Animator& a = Make(Soldier());
    for (int i = 0; i < 3; ++i) {
        a.SetBool("IsFlying", true);
        a.SetTrigger("IsMoving");
    }
    EXPECT_FALSE(a.GetBool("IsFlying"));
    // IsMoving exists but is a bool, so the refused SetTrigger must not have turned it on.
    EXPECT_FALSE(a.GetBool("IsMoving"));
    // Six wrong calls name two different parameters, and each is reported only the first time.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "[Animator] Soldier: no parameter 'IsFlying'");
    EXPECT_EQ(log.Lines()[1].text, "[Animator] Soldier: not a trigger: 'IsMoving'");
}

TEST(AnimatorSetup, BadControllersAndClipsAreRefusedWithTheirNames) {
    auto clip = std::make_shared<AnimationClip>("C", 1.0f, false);
    struct Case {
        const char* fault;
        std::function<void(AnimatorControllerBuilder&)> write;
        const char* message;
    };
    const Case cases[] = {
        {"unknown state", [](auto& b) { b.Transition("A", "Nowhere").When("T"); },
         "AnimatorController 'X': transition A -> Nowhere: unknown state 'Nowhere'"},
        {"unknown parameter", [](auto& b) { b.Transition("A", "B").When("Nope"); },
         "AnimatorController 'X': transition A -> B: unknown parameter 'Nope'"},
        {"trigger tested false", [](auto& b) { b.Transition("A", "B").WhenNot("T"); },
         "AnimatorController 'X': transition A -> B: trigger 'T' can only be tested set"},
        {"fires every frame", [](auto& b) { b.AnyState("B"); },
         "AnimatorController 'X': transition any state -> B: needs a condition or an exit time"},
        {"state twice", [&](auto& b) { b.State("A", clip); },
         "AnimatorController 'X': state 'A' is declared twice"},
        {"no clip", [](auto& b) { b.State("D", nullptr); },
         "AnimatorController 'X': state 'D' has no clip"},
    };
    for (const Case& c : cases) {
        AnimatorControllerBuilder b("X");
        // The base is valid apart from having no transitions, so the one call in write is the only
        // fault Build can find.
        b.Trigger("T").Bool("On").State("A", clip).State("B", clip);
        c.write(b);
        // The write call stays outside the try, so a builder method that threw by itself would
        // fail the test: these faults must wait for Build.
        try {
            b.Build();
            ADD_FAILURE() << c.fault << " was accepted";
        } catch (const Engine::ArgumentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.fault;
        }
    }
    EXPECT_THROW(AnimatorControllerBuilder("Empty").Build(), Engine::ArgumentError);
    EXPECT_THROW(AnimationClip("Z", 0.0f, true), Engine::ArgumentError);
    AnimationClip bad("Bad", 1.0f, false);
    EXPECT_THROW(bad.Move("Arm", {}), Engine::ArgumentError);
    // Key times may not run backwards, though two keys may share a time.
    EXPECT_THROW(bad.Move("Arm", {{0.5f, {}}, {0.2f, {}}}), Engine::ArgumentError);
    EXPECT_THROW(bad.Rotate("Arm", {{1.5f, {}}}), Engine::ArgumentError);
    // This succeeds although the call before it was refused for a key past the clip's end, so a
    // refused track leaves nothing behind. The next call fails because the arm now has a rotation
    // track.
    bad.Rotate("Arm", {{0.0f, {}}});
    EXPECT_THROW(bad.Rotate("Arm", {{0.0f, {}}}), Engine::ArgumentError);
    EXPECT_THROW(bad.Event(2.0f, "Late"), Engine::ArgumentError);
}

}  // namespace
