/*
 * Plays the battle scene's popups as a user would, with taps at on-screen positions and counted
 * frames, then checks what is shown, what is paid and which units are left. The fixture class sets
 * up a running level past the bomb tutorial, and its tests open the bomb popup through the bomb
 * button itself. The other tests build scenes of their own, some with stored level counts, a
 * shared profile folder or a changed price, since these have to be in place before the scene first
 * runs. Time moves when frames are stepped, so a fade has to be stepped through before its end
 * state is read or the next control is tapped.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Tutorial/TutorialBomb.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Services/Ads.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/BombPopupController.h"
#include "game/Visual/EnemyPopupController.h"
#include "game/Visual/Popups/NewWorldPopupController.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/SpecialUnitScreenView.h"
#include "game/Visual/TutorialHand.h"
#include "game/Visual/VictoryScreenView.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

// Turns seconds into a frame count for Step, so 2.0f / DT is about 120 frames. The casts to int
// drop a fraction, so a count may come out one lower than the exact quotient.
constexpr float DT = 1.0f / 60.0f;

// Past the tutorials, a level running with a unit of each team on the field.
class BombPopup : public ::testing::Test {
protected:
    // The level starts first and the menu gets 30 frames to leave, because the units are placed
    // relative to the running level. They come straight from the factory, at 12 and 30 along z
    // from the level's origin, so no energy is spent and the field holds exactly two units.
    void SetUp() override {
        popup = f.scene.FindObjectOfType<Visual::BombPopupController>();
        service = f.scene.FindObjectOfType<Core::BombService>();
        wallet = f.scene.FindObjectOfType<Core::PlayerWallet>();
        f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
        f.rt.Step(30);
        glm::vec3 origin = f.dispatcher.CurrentLevel()->transform().Position();
        f.factory.Create(*f.spawner.specialUnitNinja, origin + glm::vec3(0, 0, 12),
                         Core::Team::Player, 1, 0);
        f.factory.Create(*f.scene.FindObjectOfType<Core::EnemySpawner>()->Unit,
                         origin + glm::vec3(0, 0, 30), Core::Team::Enemy, 1, 0);
        f.rt.Step(2);
    }
    // Goes through a real tap, so a button that is not interactable leaves the popup closed. The
    // buying test uses this to show that the button rests.
    void Open() {
        f.Tap(f.ScreenOf(*popup->activateBombButton));
        f.rt.Step(30);  // the popup fades in
    }
    // Asks for the state in the hierarchy, so a button under an inactive parent counts as hidden
    // even if its own flag is on.
    bool Shown(const Engine::Ref<Engine::Button>& button) const {
        return button->gameObject().ActiveInHierarchy();
    }
    bool AllFrozen() const {
        for (auto* unit : f.factory.Units())
            if (unit->Enabled()) return false;  // a frozen unit's behaviour is switched off
        // An empty field is not a frozen one: without this check, losing both units would pass as
        // a freeze.
        return !f.factory.Units().empty();
    }

    // The tutorial flag is stored before the scene is built; without it the bomb button stays
    // hidden and Open would have nothing to tap.
    Testing::BattleSceneFixture f{false, {{Core::TutorialBomb::TUTORIAL_BOMB_FINISHED, 1}}};
    Visual::BombPopupController* popup = nullptr;
    Core::BombService* service = nullptr;
    Core::PlayerWallet* wallet = nullptr;
};

// The share of the field's light that comes through the full-screen layers drawn over it.
float FieldShowingThrough(Engine::Scene& scene) {
    // Corner 0 is taken as the lowest x and y, corner 2 as the highest.
    auto screen = scene.Find("Canvas")->GetComponent<Engine::UiRect>()->WorldCorners();
    // Each layer lets through 1 - alpha of what lies under it, so the shares multiply: two layers
    // of alpha 0.5 leave 0.25. With no covering layer the result stays exactly 1.
    float through = 1.0f;
    for (auto* image : scene.FindObjectsOfType<Engine::Image>()) {
        if (!image->IsVisible()) continue;
        auto c = image->Rect()->WorldCorners();
        // An image counts if it reaches the canvas edge on all four sides; cards and buttons,
        // which cover part of the field, are left out.
        if (c[0].x <= screen[0].x && c[0].y <= screen[0].y && c[2].x >= screen[2].x &&
            c[2].y >= screen[2].y)
            through *= 1.0f - image->EffectiveAlpha();
    }
    return through;
}

}  // namespace

// Over the running battle no menu adds its dimming to the popup's.
TEST(BattlePopups, TheBombPopupDimsTheFieldAsDeeplyAsAPopupOverTheMainMenu) {
    Testing::BattleSceneFixture f{false, {{Core::TutorialBomb::TUTORIAL_BOMB_FINISHED, 1}}};
    auto* world = f.scene.FindObjectOfType<NewWorldPopupController>();
    world->ShowNewWorldPopup(Core::LocationType::Winter, true);
    f.rt.Step(30);
    const float overMenu = FieldShowingThrough(f.scene);
    // Makes the comparison at the end meaningful: if neither popup dimmed anything, both shares
    // would be 1 and would agree.
    EXPECT_LT(overMenu, 0.4f);
    f.Tap(f.ScreenOf(*world->continueButton));
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    f.rt.Step(60);
    EXPECT_FLOAT_EQ(FieldShowingThrough(f.scene), 1.0f);  // the battle itself is not dimmed

    auto* popup = f.scene.FindObjectOfType<Visual::BombPopupController>();
    f.Tap(f.ScreenOf(*popup->activateBombButton));
    f.rt.Step(30);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_NEAR(FieldShowingThrough(f.scene), overMenu, 0.01f);
}

TEST_F(BombPopup, OffersTheRewardedBombWithoutCrystalsAndClosingReleasesTheUnits) {
    // Empties the wallet first because Add works on top of the present balance. What remains is
    // one crystal short of the price, for example 14 for a price of 15.
    wallet->TrySpend(Core::Currencies::Hard, wallet->Balance(Core::Currencies::Hard));
    wallet->Add(Core::Currencies::Hard, service->BombCost() - 1.0f);
    Open();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_TRUE(Shown(popup->bombRewardedButton));
    EXPECT_FALSE(Shown(popup->buyBombButton));
    EXPECT_FALSE(Shown(popup->bombTutorialButton));
    EXPECT_TRUE(AllFrozen());
    // No advertisement provider: the ad's button says so and takes no tap; the bomb never comes
    // and the popup stays, units frozen, until it is closed.
    EXPECT_FALSE(popup->bombRewardedButton->IsInteractable());
    EXPECT_EQ(popup->bombRewardedButton->Owner()
                  .FindChild("Label")
                  ->GetComponent<Engine::TextLabel>()
                  ->Text(),
              "No ad available");
    f.Tap(f.ScreenOf(*popup->bombRewardedButton));
    f.rt.Step(10);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(AllFrozen());
    f.Tap(f.ScreenOf(*popup->closeButton));
    // Longer than the 1.6 seconds after which a bought bomb has cleared the field in the buying
    // test, so two units still standing show that none fell.
    f.rt.Step(static_cast<int>(2.0f / DT));
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(f.factory.Units().size(), 2u);  // no bomb
    EXPECT_FALSE(f.factory.IsFrozen());
    for (auto* unit : f.factory.Units())
        EXPECT_TRUE(unit->Enabled());
}

// An ad network that always has an ad and reports it watched at once.
struct WatchedAtOnce : _3::Scripts::Services::RewardedAdProvider {
    // Keeps the placement names in order, so a test can check both which ad was asked for and how
    // many times.
    std::vector<std::string> shown;
    bool IsReady(std::string_view) override { return true; }
    void Show(std::string_view placement, std::function<void(bool)> onWatched) override {
        shown.emplace_back(placement);
        // Reports back inside Show itself, so the reward follows within the tap and the test needs
        // no further frames before it counts bombs.
        onWatched(true);
    }
};

TEST_F(BombPopup, WhereAnAdIsReadyTheRewardedButtonIsLiveAndTheWatchedAdDropsTheBomb) {
    auto ads = std::make_shared<WatchedAtOnce>();
    _3::Scripts::Services::Ads::SetRewardedProvider(ads);
    // The provider is set on the Ads class, not on this scene, so it would stay in place for later
    // tests. A destructor takes it away even when a failed ASSERT leaves the test early.
    struct Detach {
        ~Detach() { _3::Scripts::Services::Ads::SetRewardedProvider(nullptr); }
    } detach;
    // With no crystals the popup offers the rewarded button in place of the buy button.
    wallet->TrySpend(Core::Currencies::Hard, wallet->Balance(Core::Currencies::Hard));
    int bombs = 0;
    service->OnBombSpawned.Add([&] { ++bombs; });
    Open();
    ASSERT_TRUE(Shown(popup->bombRewardedButton));
    EXPECT_TRUE(popup->bombRewardedButton->IsInteractable());
    EXPECT_EQ(popup->bombRewardedButton->Owner()
                  .FindChild("Label")
                  ->GetComponent<Engine::TextLabel>()
                  ->Text(),
              "Watch ad");
    f.Tap(f.ScreenOf(*popup->bombRewardedButton));
    EXPECT_EQ(ads->shown, std::vector<std::string>{"ad_rewarded_bomb"});
    EXPECT_EQ(bombs, 1);
    EXPECT_FALSE(popup->IsOpen());
}

// The bomb button's click handlers were swapped when it was prepared; its tap still sounds and
// squashes.
TEST_F(BombPopup, TheBombButtonKeepsItsTapSoundAndSquashAfterItsHandlersWereReplaced) {
    auto* sounds = f.scene.FindObjectOfType<Audio::SoundManager>();
    ASSERT_NE(sounds, nullptr);
    auto buttonSounds = [&] {
        int n = 0;
        // The comparison adds 1 for each source on the sound manager's object that holds the
        // button clip.
        for (auto* source : sounds->Owner().GetComponents<Engine::AudioSource>())
            n += source->Clip() == Audio::SoundLibrary::Button();
        return n;
    };
    // Other button sounds may already be present, so the test looks at the increase and not at the
    // total.
    const int before = buttonSounds();
    Engine::Transform& button = popup->activateBombButton->transform();
    const glm::vec3 rest = button.LocalScale();
    // Press and lift are sent separately so the test sets the frames in between and after: four
    // frames after the lift the squash must still be visible, and 30 more must bring the scale
    // back.
    Engine::Input::InjectTouchBegan(0, f.ScreenOf(*popup->activateBombButton));
    f.rt.Step();
    Engine::Input::InjectTouchEnded(0, f.ScreenOf(*popup->activateBombButton));
    f.rt.Step(4);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(buttonSounds(), before + 1);
    EXPECT_NE(button.LocalScale(), rest) << "no squash";
    f.rt.Step(30);
    EXPECT_EQ(button.LocalScale(), rest);
}

TEST_F(BombPopup, BuyingPaysDropsOneBombAndRestsTheButtonUntilTheNextLevelStart) {
    // Three crystals above the price, on top of what the wallet already holds, so the popup offers
    // the purchase.
    wallet->Add(Core::Currencies::Hard, service->BombCost() + 3.0f);
    float crystals = wallet->Balance(Core::Currencies::Hard);
    Open();
    EXPECT_TRUE(Shown(popup->buyBombButton));
    EXPECT_FALSE(Shown(popup->bombRewardedButton));
    f.Tap(f.ScreenOf(*popup->buyBombButton));
    // Read straight after the tap: payment, closing and the release of the units do not wait for
    // the bomb to land.
    EXPECT_FLOAT_EQ(wallet->Balance(Core::Currencies::Hard), crystals - service->BombCost());
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(f.factory.IsFrozen());
    EXPECT_FALSE(popup->activateBombButton->Interactable());
    f.rt.Step(static_cast<int>(1.6f / DT));
    EXPECT_TRUE(f.factory.Units().empty());  // both teams

    // Still inert after the level ends, until the next one starts.
    Open();
    EXPECT_FALSE(popup->IsOpen());
    f.dispatcher.IsLevelFinished = true;
    f.dispatcher.FinishLevel(false);
    // The end of a level does not wake the button; the StartLevel call below does.
    EXPECT_FALSE(popup->activateBombButton->Interactable());
    f.dispatcher.StartLevel();
    EXPECT_TRUE(popup->activateBombButton->Interactable());
}

TEST_F(BombPopup, BuyTappedAgainAsThePopupClosesDropsNoSecondBombAndChargesOnce) {
    // Enough for three bombs, so a second purchase could be paid for. One charge at the end
    // therefore shows that the tap was refused, not that the money had run out.
    wallet->Add(Core::Currencies::Hard, 3.0f * service->BombCost());
    float crystals = wallet->Balance(Core::Currencies::Hard);
    int bombs = 0;
    service->OnBombSpawned.Add([&] { ++bombs; });
    f.Tap(f.ScreenOf(*popup->activateBombButton));
    f.rt.Step(12);  // Buy is tapped just before the popup has finished fading in
    // The position is taken once, while the button is up, and reused for the later taps as the
    // popup fades away.
    glm::vec2 buy = f.ScreenOf(*popup->buyBombButton);
    f.Tap(buy);
    ASSERT_EQ(bombs, 1);
    // Each round moves one more frame into the fade, so the repeated taps fall at different
    // moments of it.
    for (int i = 0; i < 8; ++i) {
        f.rt.Step();  // the fade-in ends while the popup fades out: a tap there finds Buy
        f.Tap(buy);
    }
    EXPECT_EQ(bombs, 1);
    EXPECT_FLOAT_EQ(wallet->Balance(Core::Currencies::Hard), crystals - service->BombCost());
}

// The price is shown in full: a whole price has no decimals and never an exponent.
TEST(BattlePopups, TheBombPriceReadsAsItsShortestPlainDecimal) {
    const std::pair<float, const char*> cases[] = {{120.0f, "120"}, {15.0f, "15"}, {12.5f, "12.5"}};
    for (auto [cost, expected] : cases) {
        // A copy, so the price in the shared assets stays as it is. It is declared before the
        // runtime and so destroyed after it, which keeps the pointer given to the service valid
        // for the whole life of the scene.
        BombConfig config = GameAssets::Shared().Bomb;  // outlives the scene
        config.BombCost = cost;
        Testing::TestRuntime rt;
        Engine::Scene& scene =
            rt.Load([](Engine::Scene& s) { Scenes::BuildBattleScene(s, GameAssets::Shared()); });
        scene.FindObjectOfType<Core::BombService>(true)->bombConfig = &config;
        rt.Step(2);  // the popup reads the price when it first runs
        EXPECT_EQ(scene.FindObjectOfType<Visual::BombPopupController>(true)->bombPriceText->Text(),
                  expected);
    }
}

TEST(BattlePopups, TheBombButtonIsHiddenUntilTheBombTutorialIsPassed) {
    // Nothing is stored here, unlike in the BombPopup fixture, which sets the tutorial flag to 1.
    Testing::BattleSceneFixture f;
    auto* popup = f.scene.FindObjectOfType<Visual::BombPopupController>();
    EXPECT_FALSE(popup->activateBombButton->gameObject().ActiveSelf());
}

TEST(BattlePopups, EnemyIntroductionsAtLevelsFiveAndElevenOnly) {
    // The stored number counts finished levels, so the level being played is one higher: 4 gives
    // level 5 and 10 gives level 11. The neighbours on both sides are tried as well, levels 4 and
    // 6, 10 and 12.
    for (int completed : {0, 3, 4, 5, 9, 10, 11}) {
        Testing::BattleSceneFixture f(false,
                                      {{Core::LevelDispatcher::TOTAL_COMPLETED_KEY, completed}});
        auto* enemies = f.scene.FindObjectOfType<Visual::EnemyPopupController>();
        int level = completed + 1;
        // Level 11 also expects false here, because its enemy comes up after the new world popup
        // is dismissed.
        EXPECT_EQ(enemies->IsShown(), level == 5) << level;
        if (level == 5) {
            EXPECT_TRUE(enemies->axeEnemyObject->ActiveSelf());
        }
        if (level != 11) continue;
        // The new world is announced first; the chainsaw enemy follows its dismissal.
        auto* world = f.scene.FindObjectOfType<NewWorldPopupController>();
        ASSERT_TRUE(world->newWorldPopup->IsShown());
        f.Tap(f.ScreenOf(*world->continueButton));
        f.rt.Step(30);
        EXPECT_TRUE(enemies->IsShown());
        EXPECT_TRUE(enemies->chainsawEnemyObject->ActiveSelf());
        EXPECT_FALSE(enemies->axeEnemyObject->ActiveSelf());
    }
    // The value 2 is forced into the enum and must be rejected with an exception. The temporary
    // fixture lives until the end of the full expression, so the controller is still valid during
    // the call.
    EXPECT_THROW(Testing::BattleSceneFixture()
                     .scene.FindObjectOfType<Visual::EnemyPopupController>()
                     ->ShowEnemyPopup(static_cast<Visual::EnemyImageType>(2)),
                 Engine::ArgumentError);
}

// Claiming level 4's victory builds level 5, whose enemy introduction waits for the victory
// panel to fade away instead of landing on it.
TEST(BattlePopups, TheEnemyIntroductionWaitsForTheVictoryPanelToFadeOut) {
    Testing::BattleSceneFixture f(false, {{Core::LevelDispatcher::TOTAL_COMPLETED_KEY, 3}});
    auto* enemies = f.scene.FindObjectOfType<Visual::EnemyPopupController>();
    Visual::ResultWindow* victory = nullptr;
    // The victory window is told apart from other result windows by the VictoryScreenView on the
    // same object.
    for (auto* window : f.scene.FindObjectsOfType<Visual::ResultWindow>(true))
        if (window->GetComponent<Visual::VictoryScreenView>()) victory = window;
    ASSERT_NE(victory, nullptr);
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    f.rt.Step(30);
    f.dispatcher.FinishLevel(true);
    f.rt.StepSeconds(1.5f);
    ASSERT_TRUE(victory->IsOpen());
    f.Tap(f.ScreenOf(*victory->ClaimButton));
    // The level has already changed while the panel is still on screen, and this is the stretch in
    // which the introduction could land on it.
    ASSERT_EQ(f.dispatcher.LevelNumber(), 5);
    Engine::GameObject& leaving = *victory->Owner().FindChild("Content");
    int framesOverlapping = 0, framesWaited = 0;
    // Runs for as long as the panel's content is active; the limit of 120 frames keeps a panel
    // that never leaves from hanging the test.
    while (leaving.ActiveSelf() && framesWaited < 120) {
        framesOverlapping += enemies->enemyPopup->Owner().FindChild("Content")->ActiveSelf();
        ++framesWaited;
        f.rt.Step();
    }
    // Without frames in which the panel was still up, an overlap of 0 would prove nothing.
    EXPECT_GT(framesWaited, 1) << "the victory panel fades, it does not vanish";
    EXPECT_EQ(framesOverlapping, 0);
    f.rt.Step(2);
    EXPECT_TRUE(enemies->IsShown());
    EXPECT_TRUE(enemies->axeEnemyObject->ActiveSelf());
}

// A player who never loses stays in tutorial mode, whose own catalogue builds level 11.
TEST(BattlePopups, WinterAndTheChainsawAreAnnouncedOnceWhicheverCatalogueBuildsLevelEleven) {
    // Both scenes use this one profile folder, so what the first has announced is still known to
    // the second.
    Testing::TempDir profile;
    const std::map<std::string, int> tenWon{{Core::LevelDispatcher::TOTAL_COMPLETED_KEY, 10}};
    {
        // The inner block ends this scene before the second one opens the same profile.
        Testing::BattleSceneFixture f(true, tenWon, profile.Path());
        ASSERT_EQ(f.dispatcher.CurrentLevel()->World, Core::LocationType::Winter);
        auto* world = f.scene.FindObjectOfType<NewWorldPopupController>();
        auto* enemies = f.scene.FindObjectOfType<Visual::EnemyPopupController>();
        ASSERT_TRUE(world->newWorldPopup->IsShown());
        EXPECT_EQ(world->locationLabel->Text(), "Winter");
        f.Tap(f.ScreenOf(*world->continueButton));
        f.rt.Step(30);
        EXPECT_TRUE(enemies->IsShown());
        EXPECT_TRUE(enemies->chainsawEnemyObject->ActiveSelf());
    }
    // Lost since and back at level 11 on the normal catalogue: both were seen already.
    Testing::BattleSceneFixture f(false, tenWon, profile.Path());
    EXPECT_FALSE(f.scene.FindObjectOfType<NewWorldPopupController>()->newWorldPopup->IsShown());
    EXPECT_FALSE(f.scene.FindObjectOfType<Visual::EnemyPopupController>()->IsShown());
}

TEST(BattlePopups, TheNinjaComesOncePerLevel) {
    Testing::BattleSceneFixture f;
    auto* view = f.scene.FindObjectOfType<Visual::SpecialUnitScreenView>(true);
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    f.rt.Step(30);
    // Taken once and used for all three taps, including those that find the button resting.
    glm::vec2 button = f.ScreenOf(*view->specialUnitSpawnButton);
    f.Tap(button);
    EXPECT_EQ(f.PlayerUnits(), 1);
    f.Tap(button);
    EXPECT_EQ(f.PlayerUnits(), 1);
    EXPECT_FALSE(view->specialUnitSpawnButton->Interactable());
    f.dispatcher.StartLevel();  // the next level clears the field and readies the button
    f.rt.Step();
    f.Tap(button);
    // One unit again, not two, since the level start removed the first ninja. The resting button
    // checked next shows that this tap was accepted.
    EXPECT_EQ(f.PlayerUnits(), 1);
    EXPECT_FALSE(view->specialUnitSpawnButton->Interactable());
}
