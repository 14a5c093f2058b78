#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Calendar.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Offers/PlaneCollider.h"
#include "game/Core/Rewards/RewardConfig.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "game/Services/Ads.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "game/Visual/Offers/PlaneOfferView.h"
#include "game/Visual/Offers/PlaneView.h"
#include "support/TestRuntime.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;
using _3::Scripts::Services::Ads;
using Types = Visual::PlaneOfferView::Types;

namespace {

// An ad network for tests: ready when told, and the ad is "watched" when the test says so.
struct TestAds : _3::Scripts::Services::RewardedAdProvider {
    // Asked again while the plane flies, so clearing it in mid-flight grounds the plane on the
    // next frame.
    bool ready = true;
    // Callbacks are kept, not run, so a test can look at the balances before the ad ends and can
    // fire the same callback twice.
    std::vector<std::function<void(bool)>> watching;
    // A query for another placement gets false even while ready is true, so an offer asking under
    // the wrong name would stay grounded.
    bool IsReady(std::string_view placement) override {
        return ready && placement == Ads::PLACEMENT_REWARDED_PLANE_OFFER;
    }
    void Show(std::string_view, std::function<void(bool)> onWatched) override {
        watching.push_back(std::move(onWatched));
    }
};

// The provider is registered through a static call and would outlast the test. Clearing it in the
// destructor keeps a later test that wants no ads from inheriting this one. Start may run several
// times in a test; scene then points at the newest load, and references taken earlier belong to
// the previous one.
struct BonusOffersTest : ::testing::Test {
    Testing::TestRuntime rt;
    std::shared_ptr<TestAds> ads = std::make_shared<TestAds>();
    Engine::Scene* scene = nullptr;

    ~BonusOffersTest() override { Ads::SetRewardedProvider(nullptr); }

    /// Starts the game (after a defeat, so not in tutorial mode) on the main menu.
    void Start(int completed, bool withAds = true) {
        auto& store = Engine::KeyValueStore::Current();
        store.SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 1);
        // The stored count is of finished levels, so the level to play is one higher: Start(12)
        // leads to level 13.
        store.SetInt(Core::LevelDispatcher::TOTAL_COMPLETED_KEY, completed);
        if (withAds) Ads::SetRewardedProvider(ads);
        scene =
            &rt.Load([](Engine::Scene& s) { Scenes::BuildBattleScene(s, GameAssets::Shared()); });
        rt.Step(2);
    }
    template <typename T>
    T& Find() {
        // Start has to run first, as scene is null until then, and the component must be present
        // in the loaded scene.
        return *scene->FindObjectOfType<T>(true);
    }
    Visual::PlaneView& Plane() { return Find<Visual::PlaneView>(); }
    Core::LevelDispatcher& Dispatcher() { return Find<Core::LevelDispatcher>(); }
    Core::PlayerEnergy& Energy() { return Find<Core::PlayerEnergy>(); }
    void SetEnergy(int amount) {
        // Emptying first makes the result exact whatever was there: with 100 in hand,
        // SetEnergy(99) takes 100 and adds 99.
        Energy().TryConsume(Energy().Amount());
        Energy().Increase(amount);
    }
};

TEST_F(BonusOffersTest, WithoutRewardedAdsThePlaneStaysParked) {
    Start(20, false);
    const glm::vec3 parked = Plane().transform().LocalPosition();
    // With ads the plane is up within the two frames of Start, so five seconds on the ground can
    // only come from the missing provider.
    rt.StepSeconds(5.0f);
    EXPECT_FALSE(Plane().IsFlying());
    EXPECT_EQ(Plane().transform().LocalPosition(), parked);
}

TEST_F(BonusOffersTest, InTheMenuItFliesAtOnceOfferingACurrencyThenEveryCooldown) {
    Start(3);
    const glm::vec3 early = Plane().transform().LocalPosition();  // two frames into its flight
    EXPECT_TRUE(Plane().IsFlying()) << "the menu's cooldown starts at 0";
    ASSERT_NE(Plane().CurrentOffer(), nullptr);
    EXPECT_NE(Plane().CurrentOffer()->Type, Types::Energy);
    rt.StepSeconds(1.0f);
    EXPECT_GT(Plane().transform().LocalPosition().x, early.x + 3.0f) << "on its way";
    ads->ready = false;
    rt.Step();
    EXPECT_FALSE(Plane().IsFlying()) << "the gate closes mid-flight";
    EXPECT_LT(Plane().transform().LocalPosition().x, early.x) << "back at its parking spot";
    ads->ready = true;
    // The two waits add up to Cooldown + 0.1 seconds, which pins the relaunch between 2 seconds
    // before the cooldown ends and 0.1 seconds after it.
    rt.StepSeconds(Plane().Cooldown - 2.0f);
    EXPECT_FALSE(Plane().IsFlying()) << "not before its cooldown";
    rt.StepSeconds(2.1f);
    EXPECT_TRUE(Plane().IsFlying()) << "again once the cooldown has passed";
}

// The first three cases each miss one condition: level 12 instead of 13, energy of 100 instead of
// less, no enemy near. The last differs from its neighbours by a single step, 99 against 100, so
// it pins the energy limit.
TEST_F(BonusOffersTest, InALevelEnergyIsOfferedFromLevel13WhenLowAndAnEnemyIsNear) {
    struct Case {
        int completed;
        int energy;
        bool enemyNear;
        bool flies;
    };
    for (const Case& c : {Case{11, 10, true, false}, Case{12, 100, true, false},
                          Case{12, 99, false, false}, Case{12, 99, true, true}}) {
        Start(c.completed);
        Dispatcher().StartLevel();
        rt.Step();
        // Set after the level has started, so nothing the start does to the energy can shift the
        // tested amount.
        SetEnergy(c.energy);
        // The event belongs to the class, so it can be raised without moving an enemy into a
        // collider.
        if (c.enemyNear) Core::PlaneCollider::OnEntered.Raise();
        rt.Step();
        EXPECT_EQ(Plane().IsFlying(), c.flies) << "level " << c.completed + 1 << ", energy "
                                               << c.energy << ", enemy near " << c.enemyNear;
        if (c.flies) {
            EXPECT_EQ(Plane().CurrentOffer()->Type, Types::Energy);
            // After the level ends nothing flies until the result window closes.
            Dispatcher().FinishLevel(true);
            rt.StepSeconds(2.0f);
            EXPECT_FALSE(Plane().IsFlying());
            Dispatcher().InvokeOnLevelFinishWindowClosed();
            // One frame is enough: the plane takes off again without waiting out its Cooldown.
            rt.Step();
            EXPECT_TRUE(Plane().IsFlying());
        }
    }
}

TEST_F(BonusOffersTest, TheOfferPaysOnlyOnceTheAdHasBeenWatched) {
    Start(12);
    auto& wallet = Find<Core::PlayerWallet>();
    for (Visual::PlaneOfferView* offer : scene->FindObjectsOfType<Visual::PlaneOfferView>(true)) {
        // Offers are opened by hand, so the test does not depend on which one the plane would
        // pick.
        offer->gameObject().SetActive(true);
        offer->Show();
        rt.Step(30);
        // Read afresh for each offer, because the earlier ones have already paid into the same
        // wallet and energy.
        const float money = wallet.Balance(Core::Currencies::Soft);
        const float crystals = wallet.Balance(Core::Currencies::Hard);
        const int energy = Energy().Amount();
        offer->Claim();
        EXPECT_EQ(wallet.Balance(Core::Currencies::Soft), money) << "not before the ad";
        ASSERT_EQ(ads->watching.size(), 1u);
        ads->watching.front()(true);
        ads->watching.front()(true);  // a provider calling twice still pays once
        // Emptied so that the next offer's check for exactly one pending ad holds.
        ads->watching.clear();
        switch (offer->Type) {
            case Types::Soft:
                EXPECT_FLOAT_EQ(
                    wallet.Balance(Core::Currencies::Soft) - money,
                    GameAssets::Shared().Rewards.GetWinReward(Core::Currencies::Soft, 13) * 5.0f);
                break;
            case Types::Hard:
                EXPECT_FLOAT_EQ(wallet.Balance(Core::Currencies::Hard) - crystals, 20.0f);
                break;
            case Types::Energy:
                // The full maximum is added on top of what is there, not topped up to: with a
                // maximum of 100, 40 would become 140.
                EXPECT_EQ(Energy().Amount() - energy, Energy().MaxAmount());
                break;
        }
        // No frame passes between payment and this check, so IsShown must turn false at once, not
        // when a fade ends.
        EXPECT_FALSE(offer->TweenDispatcher->IsShown()) << "hidden once paid";
    }
}

// The stored day is compared for equality, not order: 365 stored and January 1st, day 1, still
// brings a gift. April 10th is day 31 + 28 + 31 + 10 = 100. A stored DayNumber is understood as
// well, and is replaced by the day of the year, 4 in both of those cases.
TEST_F(BonusOffersTest, TheDailyGiftComesOnAnyDayButTheStoredDayOfTheYear) {
    using Date = Engine::CalendarDate;
    struct Case {
        const char* what;
        std::optional<int> stored;
        Date today;
        bool offered;
    };
    auto daysSince1970 = [](Date d) { return static_cast<int>(d.DayNumber()); };
    const Case cases[] = {
        {"the first start", std::nullopt, {2027, 1, 4}, true},
        {"the same day again", 4, {2027, 1, 4}, false},
        {"day 100 on April 10th", 100, {2027, 4, 10}, false},
        {"day 366 on a leap year's last day", 366, {2028, 12, 31}, false},
        {"the next day", 99, {2027, 4, 10}, true},
        {"a new year's first day", 365, {2027, 1, 1}, true},
        {"after a leap year", 366, {2029, 1, 1}, true},
        {"an earlier build's day, today", daysSince1970({2027, 1, 4}), {2027, 1, 4}, false},
        {"an earlier build's day, yesterday", daysSince1970({2027, 1, 3}), {2027, 1, 4}, true},
    };
    auto& store = Engine::KeyValueStore::Current();
    for (const Case& c : cases) {
        // Date and stored day must be in place before Start, since by its return the gift has been
        // offered or withheld.
        Engine::Calendar::Current().SetSource([&c] { return c.today; });
        if (c.stored)
            store.SetInt(Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY, *c.stored);
        else
            store.DeleteKey(Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY);
        Start(5, false);
        auto& gift = Find<Visual::ExtraCrystalsPopup>();
        EXPECT_EQ(gift.IsOffered(), c.offered) << c.what;
        EXPECT_EQ(gift.Tween->IsShown(), c.offered) << c.what;
        // The day is written by the start itself, claimed or not. A missing key would read as 0,
        // which is no day of the year, and fail here.
        EXPECT_EQ(store.GetInt(Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY, 0),
                  c.today.DayOfYear())
            << c.what << ": stored as the day of the year";
    }
}

TEST_F(BonusOffersTest, TheGiftPaysOnceWhenClaimed) {
    Engine::Calendar::Current().SetSource([] { return Engine::CalendarDate{2027, 1, 4}; });
    Start(5, false);
    auto& gift = Find<Visual::ExtraCrystalsPopup>();
    ASSERT_TRUE(gift.IsOffered());
    auto& wallet = Find<Core::PlayerWallet>();
    const float before = wallet.Balance(Core::Currencies::Hard);
    rt.StepSeconds(1.0f);
    gift.ClaimButton->Press();
    // Calling the method directly bypasses the button, so the single payment has to be guarded in
    // ClaimReward itself.
    gift.ClaimReward();  // a second claim pays nothing
    EXPECT_EQ(wallet.Balance(Core::Currencies::Hard), before + static_cast<float>(gift.Reward));
    EXPECT_FALSE(gift.Tween->IsShown());
}

// The first start's gift covers Start until it is claimed, so the guided level's hand, which
// comes after Start, never meets it.
TEST(DailyGift, TheFirstStartsGiftCoversStartUntilClaimedAndThenTheGuidedLevelBegins) {
    // No day of the year is 0, so the gift is due whatever the date.
    Testing::BattleSceneFixture f(true, {{Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY, 0}});
    auto& gift = *f.scene.FindObjectOfType<Visual::ExtraCrystalsPopup>(true);
    auto& menus = *f.scene.FindObjectOfType<Visual::BattleMenus>(true);
    auto& tutorial = *f.scene.FindObjectOfType<Core::Tutorial>(true);
    ASSERT_TRUE(gift.IsOffered());
    ASSERT_TRUE(gift.Tween->IsShown());
    // A tap at a screen position lands on whatever is on top there, whereas Press() would reach
    // Start straight through the gift.
    f.Tap(f.ScreenOf(*menus.StartButton));
    f.rt.StepSeconds(2.0f);
    EXPECT_FALSE(f.dispatcher.IsLevelRunning()) << "Start is under the gift";
    EXPECT_EQ(tutorial.Step(), 0);
    f.Tap(f.ScreenOf(*gift.ClaimButton));
    f.rt.StepSeconds(1.0f);
    EXPECT_FALSE(gift.Tween->IsShown());
    // Compared with the bare reward, so the wallet has to begin without crystals.
    EXPECT_FLOAT_EQ(f.scene.FindObjectOfType<Core::PlayerWallet>()->Balance(Core::Currencies::Hard),
                    static_cast<float>(gift.Reward));
    f.Tap(f.ScreenOf(*menus.StartButton));
    f.rt.StepSeconds(1.5f);
    EXPECT_TRUE(f.dispatcher.IsLevelRunning());
    EXPECT_GE(tutorial.Step(), 2) << "the hand points at the Barricade button";
}

}  // namespace
