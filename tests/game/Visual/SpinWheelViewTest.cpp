#include "game/Visual/SpinWheelView.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "support/TestRuntime.h"

namespace Korvane::Visual {
namespace {

TEST(SpinWheelSlots, EachBoundaryBelongsToNoSlotAndItsSidesToTheNeighbours) {
    for (int count : {4, 8, 5}) {
        const float step = 360.0f / static_cast<float>(count);
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(testing::Message() << count << " slots, boundary after slot " << k);
            const float boundary = (static_cast<float>(k) + 0.5f) * step;
            EXPECT_EQ(SpinWheelView::SlotAt(boundary, count), -1);
            EXPECT_EQ(SpinWheelView::SlotAt(boundary - 0.01f, count), k);
            EXPECT_EQ(SpinWheelView::SlotAt(boundary + 0.01f, count), (k + 1) % count);
            EXPECT_EQ(SpinWheelView::SlotAt(static_cast<float>(k) * step, count), k);  // centre
        }
    }
    // Four slots: 30 -> 0, 60 -> 1, 350 -> 0 (slot 0 wraps through zero), 45 -> none.
    EXPECT_EQ(SpinWheelView::SlotAt(30.0f, 4), 0);
    EXPECT_EQ(SpinWheelView::SlotAt(60.0f, 4), 1);
    EXPECT_EQ(SpinWheelView::SlotAt(350.0f, 4), 0);
    EXPECT_EQ(SpinWheelView::SlotAt(-10.0f, 4), 0);
    EXPECT_EQ(SpinWheelView::SlotAt(360.0f, 4), 0);
}

class SpinWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.Load([this](Engine::Scene& scene) {
            wallet = &scene.CreateGameObject("Wallet").AddComponent<Core::PlayerWallet>();
            Engine::GameObject& object = scene.CreateGameObject("Wheel");
            wheel = &object.AddComponent<SpinWheelView>();
            wheel->PlayerWallet = wallet;
            const float multipliers[] = {2.0f, 1.5f, 3.0f, 5.0f};
            for (float m : multipliers) {
                auto& label = object.CreateChild("Slot").AddComponent<Engine::TextLabel>("x{0}");
                wheel->Slots.push_back({&label, m});
            }
            wheel->ArrowAnchor = &object.CreateChild("ArrowAnchor");
            Engine::GameObject& button = object.CreateChild("Claim");
            button.AddComponent<Engine::Image>();
            wheel->ClaimButton = &button.AddComponent<Engine::Button>();
            claimText = &button.AddComponent<Engine::TextLabel>("{0} and {1}");
            wheel->ClaimButtonText = claimText;
        });
        wheel->OnClaimed.Add([this] { ++claimed; });
    }
    /// The slots whose labels are highlighted.
    std::vector<int> Highlighted() const {
        std::vector<int> on;
        for (int i = 0; i < static_cast<int>(wheel->Slots.size()); ++i)
            if (wheel->Slots[i].TextBox->GradientEnabled()) on.push_back(i);
        return on;
    }
    /// A rewarded ad that is always ready and keeps its callbacks for the test to answer.
    void FakeAdReady() {
        wheel->HasRewarded = [](std::string_view) { return true; };
        wheel->ShowRewarded = [this](std::function<void(bool)> onSuccess, std::string_view where) {
            EXPECT_EQ(where, "ad_rewarded_claim_level");
            answers.push_back(std::move(onSuccess));
        };
    }

    Testing::TestRuntime rt;
    Core::PlayerWallet* wallet = nullptr;
    SpinWheelView* wheel = nullptr;
    Engine::TextLabel* claimText = nullptr;
    std::vector<std::function<void(bool)>> answers;
    int claimed = 0;
};

// At 270 degrees a second towards decreasing angles the arrow meets slot 0, then 3, 2, 1 and 0
// again; the multiplier, the one highlighted label and the claim text follow it.
TEST_F(SpinWheelTest, TheArrowSweepsTheSlotsInOrderAndTheClaimFollowsIt) {
    FakeAdReady();
    wheel->Init(100.0f, 10.0f);
    EXPECT_EQ(wheel->Slots[1].TextBox->Text(), "x1.5");
    EXPECT_EQ(wheel->Slots[3].TextBox->Text(), "x5");
    EXPECT_EQ(wheel->Multiplier(), 0.0f);  // until the first frame
    struct Stop {
        int frames;  // of 1/60 s: 4.5 degrees each
        float angle;
        int slot;
        const char* claim;
    };
    const Stop stops[] = {{2, 351.0f, 0, "200 and 20"},
                          {18, 270.0f, 3, "500 and 50"},
                          {20, 180.0f, 2, "300 and 30"},
                          {20, 90.0f, 1, "150 and 15"},
                          {16, 18.0f, 0, "200 and 20"}};
    for (const Stop& stop : stops) {
        rt.Step(stop.frames);
        SCOPED_TRACE(stop.angle);
        EXPECT_NEAR(wheel->ArrowAngle(), stop.angle, 0.01f);
        EXPECT_EQ(wheel->Multiplier(), wheel->Slots[stop.slot].Multiplier);
        EXPECT_EQ(Highlighted(), std::vector<int>{stop.slot});
        EXPECT_EQ(claimText->Text(), stop.claim);
    }
}

// Without an ad provider the wheel does not tease: the arrow rests, nothing is highlighted, and
// the claim is disabled and says why. Asking anyway neither pays nor stops anything: no state
// waits for an answer that never comes. An ad that becomes ready sets the arrow going.
TEST_F(SpinWheelTest, WithoutAProviderTheClaimIsOffAndAskingChangesNothing) {
    wheel->Init(100.0f, 10.0f);
    rt.Step(10);
    EXPECT_FALSE(wheel->ClaimButton->Interactable());
    EXPECT_LT(wheel->ClaimButton->GetComponent<Engine::Image>()->Color().w, 1.0f);
    EXPECT_EQ(claimText->Text(), "No ad available");
    EXPECT_EQ(wheel->ArrowAngle(), 0.0f);
    EXPECT_TRUE(Highlighted().empty());
    wheel->ClaimReward();
    rt.Step(10);
    EXPECT_EQ(wallet->Balance(Core::Currencies::Soft), 0.0f);
    EXPECT_EQ(wallet->Balance(Core::Currencies::Hard), 0.0f);
    EXPECT_TRUE(wheel->IsRotating());
    EXPECT_EQ(claimed, 0);
    wheel->Init(50.0f, 5.0f);  // the next result panel starts afresh
    EXPECT_TRUE(wheel->IsRotating());
    FakeAdReady();
    rt.Step(2);
    EXPECT_TRUE(wheel->ClaimButton->Interactable());
    EXPECT_GT(wheel->ArrowAngle(), 0.0f);
    EXPECT_EQ(claimText->Text(), "100 and 10");
}

// A watched ad pays the multiplied rewards once, however often the answer comes, stops the arrow
// and leaves the claim text at the credited amounts; an answer meant for an earlier round pays
// nothing in a later one.
TEST_F(SpinWheelTest, AWatchedAdPaysOnceAndAStaleAnswerNever) {
    FakeAdReady();
    wheel->Init(100.0f, 10.0f);
    rt.Step(2);  // on slot 0: x2
    EXPECT_TRUE(wheel->ClaimButton->Interactable());
    wheel->ClaimReward();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(wallet->Balance(Core::Currencies::Soft), 0.0f);  // not before the ad is watched
    answers[0](true);
    answers[0](false);  // the flag is not looked at, and a second answer pays nothing
    EXPECT_EQ(wallet->Balance(Core::Currencies::Soft), 200.0f);
    EXPECT_EQ(wallet->Balance(Core::Currencies::Hard), 20.0f);
    EXPECT_EQ(claimed, 1);
    EXPECT_FALSE(wheel->IsRotating());
    const float stoppedAt = wheel->ArrowAngle();
    rt.Step(10);
    EXPECT_EQ(wheel->ArrowAngle(), stoppedAt);
    EXPECT_EQ(claimText->Text(), "200 and 20");
    wheel->ClaimReward();  // stopped: nothing is asked again
    EXPECT_EQ(answers.size(), 1u);

    wheel->Init(10.0f, 1.0f);
    wheel->ClaimReward();
    answers[0](true);  // the old round's answer
    EXPECT_EQ(wallet->Balance(Core::Currencies::Soft), 200.0f);
    EXPECT_TRUE(wheel->IsRotating());
    rt.Step();
    answers[1](true);
    EXPECT_EQ(claimed, 2);
    EXPECT_EQ(wallet->Balance(Core::Currencies::Soft), 220.0f);
}

}  // namespace
}  // namespace Korvane::Visual
