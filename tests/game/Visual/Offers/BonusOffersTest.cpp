/*
 * Runs the real battle scene to check the bonuses a player can collect: the plane that flies past
 * with an offer paid for by watching an ad, and the daily crystal gift. The fixture writes the
 * player's progress to the key-value store, may register a fake ad network, then loads the scene,
 * so all of that has to be in place before loading. Tests move time on by stepping the runtime and
 * decide themselves when an ad counts as watched. The store outlasts a reload within a test, which
 * is what lets the daily gift be followed over several starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Calendar.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Offers/PlaneCollider.h"
#include "game/Core/Rewards/RewardConfig.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "game/Services/Ads.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "game/Visual/Offers/PlaneOfferView.h"
#include "game/Visual/Offers/PlaneView.h"
#include "support/TestRuntime.h"

using namespace Korvane;
using _3::Scripts::Services::Ads;
using Types = Visual::PlaneOfferView::Types;

namespace {

// An ad network for tests: ready when told, and the ad is "watched" when the test says so.
struct TestAds : _3::Scripts::Services::RewardedAdProvider {
    bool ready = true;
    // Callbacks of the ads shown and not yet finished, in the order they were requested. A test
    // ends an ad by calling its entry.
    std::vector<std::function<void(bool)>> watching;
    bool IsReady(std::string_view placement) override {
        // Ready for the plane's placement only, so a request for another placement is told that no
        // ad is available.
        return ready && placement == Ads::PLACEMENT_REWARDED_PLANE_OFFER;
    }
    void Show(std::string_view, std::function<void(bool)> onWatched) override {
        // The callback is kept and not called, which leaves a gap between claiming and watching in
        // which a test can check that nothing has been paid.
        watching.push_back(std::move(onWatched));
    }
};

struct BonusOffersTest : ::testing::Test {
    Testing::TestRuntime rt;
    std::shared_ptr<TestAds> ads = std::make_shared<TestAds>();
    Engine::Scene* scene = nullptr;

    // The provider is registered statically, so it would outlive the fixture and reach the next
    // test if it were not cleared here.
    ~BonusOffersTest() override { Ads::SetRewardedProvider(nullptr); }

    /// Starts the game (after a defeat, so not in tutorial mode) on the main menu.
    void Start(int completed, bool withAds = true) {
        auto& store = Engine::KeyValueStore::Current();
        // Progress has to be stored before the scene is loaded below, so that the game starts up
        // with it. The completed count is one less than the level being played: 12 completed means
        // level 13.
        store.SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 1);
        store.SetInt(Core::LevelDispatcher::TOTAL_COMPLETED_KEY, completed);
        if (withAds) Ads::SetRewardedProvider(ads);
        scene =
            &rt.Load([](Engine::Scene& s) { Scenes::BuildBattleScene(s, GameAssets::Shared()); });
        rt.Step(2);
    }
    template <typename T>
    T& Find() {
        // Passing true also finds inactive objects, such as hidden popups. The result is
        // dereferenced directly, so the scene must contain a T, and Start must have been called
        // first.
        return *scene->FindObjectOfType<T>(true);
    }
    Visual::PlaneView& Plane() { return Find<Visual::PlaneView>(); }
    Core::LevelDispatcher& Dispatcher() { return Find<Core::LevelDispatcher>(); }
    Core::PlayerEnergy& Energy() { return Find<Core::PlayerEnergy>(); }
    void SetEnergy(int amount) {
        // Using up the whole amount first makes the result independent of what the player had:
        // from 40, SetEnergy(99) goes to 0 and then to 99.
        Energy().TryConsume(Energy().Amount());
        Energy().Increase(amount);
    }
};

TEST_F(BonusOffersTest, WithoutRewardedAdsThePlaneStaysParked) {
    Start(20, false);
    const glm::vec3 parked = Plane().transform().LocalPosition();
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
    // The two waits add up to 0.1 seconds more than the cooldown, so the plane is checked shortly
    // before it is due and again just after.
    rt.StepSeconds(Plane().Cooldown - 2.0f);
    EXPECT_FALSE(Plane().IsFlying()) << "not before its cooldown";
    rt.StepSeconds(2.1f);
    EXPECT_TRUE(Plane().IsFlying()) << "again once the cooldown has passed";
}

TEST_F(BonusOffersTest, InALevelEnergyIsOfferedFromLevel13WhenLowAndAnEnemyIsNear) {
    struct Case {
        int completed;
        int energy;
        bool enemyNear;
        bool flies;
    };
    // Each of the first three cases misses one condition: level 12 is too early, 100 energy is not
    // low, and no enemy is near. The last case meets all three, with 99 as an amount that still
    // counts as low.
    for (const Case& c : {Case{11, 10, true, false}, Case{12, 100, true, false},
                          Case{12, 99, false, false}, Case{12, 99, true, true}}) {
        Start(c.completed);
        Dispatcher().StartLevel();
        rt.Step();
        // Set after the level has started, so the case's amount is the one in force when the plane
        // decides.
        SetEnergy(c.energy);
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
            rt.Step();
            EXPECT_TRUE(Plane().IsFlying());
        }
    }
}

TEST_F(BonusOffersTest, TheOfferPaysOnlyOnceTheAdHasBeenWatched) {
    Start(12);
    auto& wallet = Find<Core::PlayerWallet>();
    for (Visual::PlaneOfferView* offer : scene->FindObjectsOfType<Visual::PlaneOfferView>(true)) {
        // The offers are opened directly instead of waiting for the plane to bring them, so each
        // type is tested whatever the plane would have picked.
        offer->gameObject().SetActive(true);
        offer->Show();
        rt.Step(30);
        const float money = wallet.Balance(Core::Currencies::Soft);
        const float crystals = wallet.Balance(Core::Currencies::Hard);
        const int energy = Energy().Amount();
        offer->Claim();
        EXPECT_EQ(wallet.Balance(Core::Currencies::Soft), money) << "not before the ad";
        ASSERT_EQ(ads->watching.size(), 1u);
        ads->watching.front()(true);
        ads->watching.front()(true);  // a provider calling twice still pays once
        // Emptied so that the next offer again finds exactly one pending ad.
        ads->watching.clear();
        switch (offer->Type) {
            case Types::Soft:
                // With 12 levels completed the current one is 13, and the offer pays five times
                // the win reward of that level.
                EXPECT_FLOAT_EQ(
                    wallet.Balance(Core::Currencies::Soft) - money,
                    GameAssets::Shared().Rewards.GetWinReward(Core::Currencies::Soft, 13) * 5.0f);
                break;
            case Types::Hard:
                EXPECT_FLOAT_EQ(wallet.Balance(Core::Currencies::Hard) - crystals, 20.0f);
                break;
            case Types::Energy:
                // The offer adds a full maximum on top of what is there and does not merely fill
                // up to it: with a maximum of 100, a player holding 40 would end at 140.
                EXPECT_EQ(Energy().Amount() - energy, Energy().MaxAmount());
                break;
        }
        EXPECT_FALSE(offer->TweenDispatcher->IsShown()) << "hidden once paid";
    }
}

TEST_F(BonusOffersTest, TheDailyGiftComesOncePerCalendarDayAndNeverTwiceForOneDay) {
    Engine::CalendarDate today{2026, 12, 30};
    // The source reads today by reference, so assigning a new date to the variable is enough to
    // move the game's calendar.
    Engine::Calendar::Current().SetSource([&] { return today; });
    // Sets the date and starts the game again over the same store. The popup returned belongs to
    // the scene just loaded, so use it before the next call.
    auto startOn = [&](Engine::CalendarDate date) {
        today = date;
        Start(5, false);
        return &Find<Visual::ExtraCrystalsPopup>();
    };
    EXPECT_FALSE(startOn({2026, 12, 30})->IsOffered()) << "not on the very first start";
    EXPECT_FALSE(startOn({2026, 12, 30})->IsOffered()) << "the same day again";
    Visual::ExtraCrystalsPopup* gift = startOn({2026, 12, 31});
    EXPECT_TRUE(gift->IsOffered());
    EXPECT_TRUE(gift->Tween->IsShown());
    auto& wallet = Find<Core::PlayerWallet>();
    const float before = wallet.Balance(Core::Currencies::Hard);
    rt.StepSeconds(1.0f);
    // The claim goes through the button, as a player's would, and the direct call after it must
    // then add nothing.
    gift->ClaimButton->Press();
    gift->ClaimReward();  // a second claim pays nothing
    EXPECT_EQ(wallet.Balance(Core::Currencies::Hard), before + static_cast<float>(gift->Reward));
    EXPECT_TRUE(startOn({2027, 1, 1})->IsOffered()) << "a new year's first day is a new day";
    EXPECT_FALSE(startOn({2026, 12, 20})->IsOffered()) << "a clock set back";
    // The last day given must not move back with the clock. If it had been reset to December 20,
    // January 1 would look new and pay a second time.
    EXPECT_FALSE(startOn({2027, 1, 1})->IsOffered()) << "and forward again: that day was had";
    EXPECT_TRUE(startOn({2027, 1, 2})->IsOffered());
}

}  // namespace
