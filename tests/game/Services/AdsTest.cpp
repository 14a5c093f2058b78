/*
 * Drives the advertising facade through the event and the two callbacks it is given, and judges it
 * mostly by the lines it logs. Raising the window-closed event asks for an interstitial, which
 * tutorial mode or a running cooldown can hold back. The callbacks read fixture fields, so a test
 * can change the mode or the completed count after the facade exists.
 */
#include "game/Services/Ads.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "support/TestRuntime.h"

namespace _3::Scripts::Services {
namespace {

constexpr const char* INTERSTITIAL_LINE = "[Interstitial] Ad has been shown!";

class AdsTest : public ::testing::Test {
protected:
    Ads& CreateAds(Engine::Scene& scene, const char* name = "Ads") {
        auto& ads = scene.CreateGameObject(name).AddComponent<Ads>();
        ads.Init(
            finishWindowClosed, [this] { return isTutorial; }, [this] { return completed; });
        return ads;
    }
    int Interstitials() const { return log.Count(Engine::LogKind::Plain, INTERSTITIAL_LINE); }

    Testing::TestRuntime rt;
    Engine::LogCapture log;
    Engine::Event<> finishWindowClosed;
    bool isTutorial = false;
    int completed = 0;
};

TEST_F(AdsTest, CooldownShrinksWithCompletedLevelsDownToTwentySeconds) {
    Ads& ads = CreateAds(rt.Empty());
    // The cooldown is 170 s less 10 s per completed level, with a floor of 20: 5 levels give 120,
    // 15 give exactly 20, and 16 would give 10 but stay at 20.
    const std::pair<int, float> cases[] = {{0, 170}, {1, 160}, {5, 120}, {10, 70},
                                           {15, 20}, {16, 20}, {400, 20}};
    for (auto [levels, seconds] : cases) {
        completed = levels;
        EXPECT_FLOAT_EQ(ads.GetInterstitialCooldown(), seconds) << levels << " levels";
    }
}

TEST_F(AdsTest, FinishWindowsShowAtMostOneInterstitialPerCooldownOfGameTime) {
    CreateAds(rt.Empty());
    completed = 15;  // 20 s cooldown
    finishWindowClosed.Raise();
    EXPECT_EQ(Interstitials(), 1);  // the first one is never held back
    // Leaves one second of the 20 still to run.
    rt.Step(19, 1.0f);
    finishWindowClosed.Raise();
    EXPECT_EQ(Interstitials(), 1);

    Engine::Time::SetTimeScale(0.0f);  // paused time does not count
    rt.Step(5, 1.0f);
    finishWindowClosed.Raise();
    EXPECT_EQ(Interstitials(), 1);
    Engine::Time::SetTimeScale(1.0f);

    // The five paused steps added nothing, so this single second completes the 20.
    rt.Step(1, 1.0f);
    finishWindowClosed.Raise();
    EXPECT_EQ(Interstitials(), 2);
}

TEST_F(AdsTest, TutorialModeNeverRequestsAnInterstitial) {
    Ads& ads = CreateAds(rt.Empty());
    isTutorial = true;
    for (int i = 0; i < 5; ++i) {
        finishWindowClosed.Raise();
        rt.Step(200, 1.0f);
    }
    EXPECT_EQ(Interstitials(), 0);
    // No interstitial was shown, so no cooldown was ever started.
    EXPECT_EQ(ads.CurrentInterstitialCooldown(), 0.0f);
}

TEST_F(AdsTest, RewardedAdsAreNeverAvailableAndNeverPay) {
    Ads& ads = CreateAds(rt.Empty());
    int calls = 0;
    for (const char* placement :
         {Ads::PLACEMENT_REWARDED_UPGRADE_UNIT, Ads::PLACEMENT_REWARDED_CLAIM_LEVEL,
          Ads::PLACEMENT_REWARDED_CLAIM_DAILY, Ads::PLACEMENT_REWARDED_PLANE_OFFER,
          Ads::PLACEMENT_REWARDED_BOMB, "not a placement", ""}) {
        EXPECT_FALSE(Ads::HasRewarded(placement)) << placement;
        // The callback must not run at all, not even with false to report a failure.
        ads.ShowRewarded([&](bool) { ++calls; }, placement);
    }
    rt.Step(60, 1.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, BannerIsLoggedAndCompletionsSetTheDefeatFlagUntilAnInterstitial) {
    Ads& ads = CreateAds(rt.Empty());
    Ads::ShowBanner();
    Ads::HideBanner();
    EXPECT_EQ(log.Count(Engine::LogKind::Plain, "[Banner] Ad has been shown!"), 1);

    ads.OnCompletionAction();
    EXPECT_FALSE(ads.IsAfterDefeat());
    // It takes the second completion to set the flag. The interstitial below clears the flag but
    // leaves the completion count at 2.
    ads.OnCompletionAction();
    EXPECT_TRUE(ads.IsAfterDefeat());
    ads.ShowInterstitial(Ads::PLACEMENT_INTERSTITIAL_LEVEL_RESTART);
    EXPECT_FALSE(ads.IsAfterDefeat());
    EXPECT_EQ(ads.CompletionsAmount(), 2);
}

TEST_F(AdsTest, ANewerFacadeReplacesTheOlderAndItsObject) {
    Engine::Scene& scene = rt.Empty();
    Ads& first = CreateAds(scene, "First");
    Engine::Ref<Engine::GameObject> firstObject(&first.gameObject());
    EXPECT_EQ(Ads::Instance(), &first);

    Ads& second = CreateAds(scene, "Second");
    EXPECT_EQ(Ads::Instance(), &second);
    // Instance() changes at once, but the older object is checked after a step; the Ref then reads
    // as false because its object is gone.
    rt.Step();
    EXPECT_FALSE(firstObject);

    finishWindowClosed.Raise();  // only the live facade answers
    // Both facades were given the same event, so an older one still listening could log a second
    // line.
    EXPECT_EQ(Interstitials(), 1);
}

}  // namespace
}  // namespace _3::Scripts::Services
