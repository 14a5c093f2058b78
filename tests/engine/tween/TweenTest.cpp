/*
 * Plays tweens and sequences on real scene objects and reads the transforms or interface values
 * after each batch of frames. A factory call registers a tween, the setters chained to it
 * configure it, and the manager moves it in later frames. A tween put into a sequence is driven by
 * that sequence from then on. Frames last a quarter of a second unless a test asks otherwise,
 * which binary floats hold exactly, so positions after a few steps can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "support/TestRuntime.h"

namespace {

using namespace Engine;

// Members are initialised in the order of declaration, and each one after the runtime is a
// reference obtained from the one before. Reordering them would read an uninitialised reference.
class TweenTest : public ::testing::Test {
protected:
    Testing::TestRuntime rt;
    Scene& scene = rt.Empty();
    GameObject& object = scene.CreateGameObject("Object");
    Transform& t = object.GetTransform();

    void Step(int frames = 1, float dt = 0.25f) { rt.Step(frames, dt); }
};

TEST_F(TweenTest, MovesOnGameTimeFromTheNextFrameAndCompletesOnce) {
    int completed = 0;
    Tween tween = Tweens::LocalMove(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    // Creating the tween moves nothing; the first change comes with the next frame.
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 3.0f);
    EXPECT_TRUE(tween.IsActive());
    Step();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 4.0f);
    EXPECT_TRUE(tween.IsComplete());
    // Frames after the end must neither repeat the callback nor leave the tween registered.
    Step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rt.runtime.Service<TweenManager>().ActiveCount(), 0u);
}

// A tween made during a frame shows its start value until the next frame's tween phase.
class StartsTweenInUpdate : public Component {
public:
    Tween made;

protected:
    void Update() override {
        // The handle is invalid until it is assigned, so only the first Update makes a tween.
        if (!made.Valid()) made = Tweens::LocalMoveX(transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, TweenMadeDuringAFrameFirstMovesInTheNextFrame) {
    auto& maker = object.AddComponent<StartsTweenInUpdate>();
    Step();  // Start runs; Update makes the tween
    ASSERT_TRUE(maker.made.Valid());
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.25f);
}

TEST_F(TweenTest, RealTimeTweensRunWhilePausedAndGameTimeOnesWait) {
    GameObject& other = scene.CreateGameObject("Other");
    Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(other.GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
    Time::SetTimeScale(0.0f);
    // Two frames are 0.5 s of real time, while a time scale of 0 gives no game time.
    Step(2);
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().x, 0.5f);
    Time::SetTimeScale(0.5f);
    // At half scale the same two frames add 0.25 s of game time and again 0.5 s of real time,
    // which completes the unscaled tween.
    Step(2);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, SequencePlaysTweensIntervalsAndCallbacksInTimeOrder) {
    std::vector<std::string> log;
    // Logging the frame number with each name checks the time of every callback as well as the
    // order.
    auto at = [&](const std::string& what) {
        log.push_back(what + "@" + std::to_string(Time::FrameCount()));
    };
    Sequence seq = Tweens::CreateSequence();
    // The x move takes 0 to 1 s and the joined scale starts with it. The interval lasts until 1.5
    // s, where the callback runs, and the y move ends at 2.5 s. The callback inserted at 0.25 s
    // adds no length.
    seq.Append(Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { at("x"); }))
        .Join(Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { at("scale"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] {
            at("callback");
            // The next tween starts from whatever is there when the sequence reaches it.
            t.SetLocalPosition({1.0f, 5.0f, 0.0f});
        })
        .Append(Tweens::LocalMoveY(t, 1.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { at("inserted"); });
    seq.OnComplete([&] { at("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(rt.runtime.Service<TweenManager>().ActiveCount(),
              1u);  // the sequence drives the rest

    Step(2);  // t = 0.5
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);
    // Half of the way from 5 to 1 is 3. A start captured when the sequence was built would have
    // been 0 and would give 0.5 here.
    Step(6);  // t = 2.0: halfway through the y move, which started from 5
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 3.0f);
    Step(2);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 1.0f);
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(log,
              (std::vector<std::string>{"inserted@1", "scale@2", "x@4", "callback@6", "done@10"}));
}

TEST_F(TweenTest, OneLongStepRunsEveryPartOfASequenceInOrder) {
    std::vector<std::string> log;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.5f).OnComplete([&] { log.push_back("move"); }))
        .AppendCallback([&] { log.push_back("a"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("b"); });
    seq.OnComplete([&] { log.push_back("done"); });
    // The sequence lasts 1 s, so a single 5 s frame passes all of it. Each part must still finish
    // before the callback after it runs.
    Step(1, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "a", "b", "done"}));
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, LoopsRestartFromTheCapturedStart) {
    int completed = 0;
    Tween tween =
        Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
            ++completed;
        });
    Step(5);  // 1.25 s
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.25f);
    // After 1.25 s one loop of 1 s is done and the second is a quarter through, starting again
    // from 0 and not from the end of the first.
    EXPECT_EQ(tween.CompletedLoops(), 1);
    Step(7);  // 3 s
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EndlessSequenceRepeatsItsCallbacksAndResumesWhereItWasPaused) {
    int ticks = 0;
    Sequence seq = Tweens::CreateSequence();
    // One loop lasts 1 s: the scale goes up to 2 in its first half and back to 1 in the second,
    // and then the callback runs.
    seq.Append(Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ticks; });
    seq.SetLoops(-1);
    Step(10);  // 2.5 s: two full loops and half of the first tween
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);
    seq.Pause();
    Step(3);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);
    seq.Play();
    Step();
    // The three paused frames do not count. One more frame takes the second tween halfway from 2
    // to 1.
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.5f);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    GameObject& other = scene.CreateGameObject("Other");
    int completed = 0;
    Tween a =
        Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Tween b = Tweens::Scale(t, 3.0f, 1.0f).OnComplete([&] { ++completed; });
    Tween c =
        Tweens::LocalMoveX(other.GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            ++completed;
        });
    Step(2);
    // Without the argument the tween stops where it is, at half way, and its callback does not
    // run.
    c.Kill();
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().x, 0.5f);
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(completed, 0);

    // Killing by object finds both tweens on this object's transform, puts them at their end
    // values, runs their callbacks and returns how many there were.
    EXPECT_EQ(Tweens::Kill(object, true), 2);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().y, 3.0f);
    EXPECT_EQ(completed, 2);
    Step(4);
    EXPECT_EQ(completed, 2);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().x, 0.5f);
    EXPECT_EQ(Tweens::Kill(object), 0);
    a.Kill(true);  // already finished: nothing happens again
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, CompletingAnEndlessSequenceEndsItAtTheEndOfItsLoop) {
    int ticks = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::LocalMoveX(t, 2.0f, 1.0f)).AppendCallback([&] { ++ticks; });
    seq.SetLoops(-1);
    Step();
    // An endless sequence has no last loop, so completing it plays the current one to its end: the
    // move reaches 2 and the callback runs once.
    seq.Kill(true);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.0f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TweenTest, PunchSwingsBothWaysAndReturnsExactlyToTheStart) {
    struct Case {
        float elasticity;
        bool swingsBack;
    };
    for (Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        // The punch returns to wherever it began, so each case needs the same start.
        t.SetLocalPosition({3, 1, 0});
        Tween punch = Tweens::PunchPosition(t, {-10, 0, 0}, 1.0f, 10, c.elasticity);
        float lowest = 3.0f, highest = 3.0f;
        // 128 steps of 1/128 s add up to exactly one second in binary, so the punch is complete
        // after the loop.
        for (int i = 0; i < 128; ++i) {
            rt.Step(1, 1.0f / 128.0f);
            lowest = std::min(lowest, t.LocalPosition().x);
            highest = std::max(highest, t.LocalPosition().x);
            EXPECT_FLOAT_EQ(t.LocalPosition().y, 1.0f);
        }
        EXPECT_TRUE(punch.IsComplete());
        // Compared exactly: repeated punches would otherwise let an object drift from its place.
        EXPECT_EQ(t.LocalPosition(), glm::vec3(3, 1, 0));
        // From 3 with a strength of -10, the lowest point must lie between -7 and -5. With full
        // elasticity the swing back must also pass 8; with none it may not go above the start.
        EXPECT_LT(lowest, 3.0f - 8.0f);   // most of the strength, to the left
        EXPECT_GE(lowest, 3.0f - 10.0f);  // never beyond it
        if (c.swingsBack)
            EXPECT_GT(highest, 3.0f + 5.0f);
        else
            EXPECT_EQ(highest, 3.0f);
    }
}

TEST_F(TweenTest, PunchScaleReturnsToTheStartWhenKilledWithCompletion) {
    t.SetLocalScale(glm::vec3(2.0f));
    Tween punch = Tweens::PunchScale(t, glm::vec3(-0.2f), 0.2f, 2, 1.0f);
    rt.Step(1, 0.05f);
    EXPECT_NE(t.LocalScale().x, 2.0f);
    // Completing a punch puts the scale back at its start value, not at the start plus the punch.
    punch.Kill(true);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f));
}

TEST_F(TweenTest, EvenFlashEndsWhereItStarted) {
    // Two runs in one second: at 0.5 s the position is at the target, and at 1 s it is back at 0.
    Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Flash, 2.0f);
    Step(2);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.0f);
}

TEST_F(TweenTest, RotateTakesTheShortWayToEulerAngles) {
    Tween rotate = Tweens::LocalRotate(t, {0, 0, -90}, 1.0f).SetEase(Ease::Linear);
    Step(2);
    // Angles read back between 0 and 360, so halfway to -90 shows as 315. The long way round, up
    // to 270, would show 135 here.
    EXPECT_NEAR(t.LocalEulerAngles().z, 315.0f, 1e-3f);
    Step(2);
    EXPECT_NEAR(t.LocalEulerAngles().z, 270.0f, 1e-3f);
}

TEST_F(TweenTest, InterfaceValueTweens) {
    auto& image = object.AddComponent<Image>();
    auto& group = object.AddComponent<OpacityGroup>();
    image.SetFillAmount(0.2f);
    group.SetOpacity(0.0f);
    image.SetColor({1, 0, 0, 1});
    Tweens::FillAmount(image, 1.4f, 1.0f).SetEase(Ease::Linear);  // above 1 shows as full
    Tweens::Fade(group, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Color(image, {1, 1, 1, 1}, 2.0f).SetEase(Ease::Linear);
    Step(2);
    // The fill is halfway from 0.2 to 1.4. A target cut to 1 beforehand would give 0.6, so the
    // limit applies to the shown value only.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.8f);
    EXPECT_FLOAT_EQ(group.Opacity(), 0.5f);
    // The y component is green. It goes from 0 to 1 in 2 s and has reached a quarter after 0.5 s.
    EXPECT_FLOAT_EQ(image.Color().y, 0.25f);
    Step(6);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(group.Opacity(), 1.0f);
    EXPECT_EQ(image.Color(), glm::vec4(1.0f));
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweenWithoutCompleting) {
    GameObject& doomed = scene.CreateGameObject("Doomed");
    int completed = 0;
    int afterwards = 0;
    Tween alone =
        Tweens::LocalMoveX(doomed.GetTransform(), 1.0f, 1.0f).OnComplete([&] { ++completed; });
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::Scale(doomed.GetTransform(), 2.0f, 1.0f).OnComplete([&] { ++completed; }))
        .AppendCallback([&] { ++afterwards; });
    Step();
    // Destruction comes after a quarter of a second, while both tweens are still running, so
    // neither has completed.
    Destroy(doomed);
    Step(8);
    EXPECT_FALSE(alone.IsActive());
    EXPECT_EQ(completed, 0);
    // The sequence itself goes on: only the part whose target is gone stops.
    EXPECT_EQ(afterwards, 1);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(TweenTest, ExceptionInACallbackIsLoggedAndOtherTweensGoOn) {
    LogCapture log;
    // This tween ends in the first frame, so its exception is thrown while the other still has a
    // frame to go.
    Tweens::LocalMoveX(t, 1.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    Tween other = Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_EQ(log.Count(LogKind::Error, "boom"), 1);
    EXPECT_TRUE(other.IsComplete());
}

TEST_F(TweenTest, SequencesRefuseWhatTheyCannotPlay) {
    Sequence seq = Tweens::CreateSequence();
    // An endless tween would never finish, and nothing appended after it could be reached.
    EXPECT_THROW(seq.Append(Tweens::LocalMoveX(t, 1.0f, 1.0f).SetLoops(-1)), ArgumentError);
    Tween nested = Tweens::LocalMoveX(t, 1.0f, 1.0f);
    seq.Append(nested);
    // Once appended, the tween belongs to its sequence and can no longer be killed through its own
    // handle or put into another sequence.
    EXPECT_THROW(nested.Kill(), std::logic_error);
    EXPECT_THROW(Tweens::CreateSequence().Append(nested), std::logic_error);
    // One frame starts the sequence, and from then on its timeline is fixed.
    Step();
    EXPECT_THROW(seq.AppendInterval(1.0f), std::logic_error);
    Tween running = Tweens::Scale(t, 2.0f, 1.0f);
    // After this frame the tween has begun to move on its own, which is too late to hand it to a
    // sequence.
    Step();
    EXPECT_THROW(Tweens::CreateSequence().Append(running), std::logic_error);
}

}  // namespace
