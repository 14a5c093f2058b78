#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/DelayedAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelFactory.h"
#include "game/Core/Level/LevelLocationsConfig.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/TutorialHand.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

constexpr float DT = 1.0f / 60.0f;

// A fresh profile: the battle scene in tutorial mode, its first level started from the menu.
class GuidedLevel : public ::testing::Test {
protected:
    void SetUp() override {
        tutorial = f.scene.FindObjectOfType<Core::Tutorial>();
        ASSERT_NE(tutorial, nullptr);
        tutorial->OnStepChanged.Add([this](int step) { steps.push_back(step); });
        f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    }
    Engine::Button& ButtonOf(int kind) {
        return *f.bar.Views[static_cast<std::size_t>(kind)]->Button();
    }
    void TapButton(int kind) { f.Tap(f.ScreenOf(*f.bar.Views[static_cast<std::size_t>(kind)])); }
    // The middle of the dashed marker, and a point of placeable ground well outside it.
    glm::vec2 Marker() { return f.ScreenOf(*tutorial->Dashline); }
    glm::vec2 Outside() {
        glm::vec3 origin = f.dispatcher.CurrentLevel()->transform().Position();
        return f.ScreenOf(origin + glm::vec3(5.0f, 0.0f, 16.5f));
    }
    // Holds a finger on the marker until the tutorial moves past the placement step.
    void PlaceInMarker(int placementStep) {
        Engine::Input::InjectTouchBegan(0, Marker());
        for (int i = 0; i < 600 && tutorial->Step() == placementStep; ++i)
            f.rt.Step();
        Engine::Input::InjectTouchEnded(0, Marker());
        f.rt.Step(2);
    }

    Testing::BattleSceneFixture f{true};
    Core::Tutorial* tutorial = nullptr;
    std::vector<int> steps;
};

}  // namespace

TEST_F(GuidedLevel, BarricadeThenMeleeThenRangedWithTheHandLockedButtonsAndEnergyGrants) {
    auto& hand = *f.scene.FindObjectOfType<Visual::TutorialHand>(true);
    EXPECT_EQ(f.dispatcher.CurrentLevel()->Owner().Name(), "Tutorial_Field");
    f.rt.Step(static_cast<int>(0.9f / DT));
    EXPECT_EQ(f.energy.Amount(), 0);  // drained until the hand appears
    EXPECT_FALSE(hand.gameObject().ActiveSelf());
    f.rt.Step(static_cast<int>(0.2f / DT));
    EXPECT_EQ(tutorial->Step(), 2);
    EXPECT_EQ(f.energy.Amount(), Core::Tutorial::BARRICADE_ENERGY);
    EXPECT_TRUE(hand.gameObject().ActiveSelf());
    EXPECT_TRUE(hand.IsClicking());
    EXPECT_TRUE(tutorial->LevelBlackScreen->gameObject().ActiveSelf());
    EXPECT_TRUE(ButtonOf(0).Enabled());
    EXPECT_FALSE(ButtonOf(1).Enabled());
    EXPECT_FALSE(ButtonOf(2).Enabled());

    // While guided, only the pointed-at button answers; the overlay swallows the field.
    TapButton(1);
    f.Tap(Outside());
    EXPECT_EQ(tutorial->Step(), 2);
    EXPECT_EQ(f.PlayerUnits(), 0);
    TapButton(0);
    EXPECT_EQ(tutorial->Step(), 4);
    // The overlay is on its way out: it takes no more taps.
    EXPECT_FALSE(tutorial->LevelBlackScreen->GetComponent<Engine::OpacityGroup>()->Interactable());
    EXPECT_TRUE(tutorial->Dashline->gameObject().ActiveSelf());
    EXPECT_TRUE(tutorial->SpawnHint->Enabled());
    EXPECT_EQ(hand.Anchor(), tutorial->BarricadeZone.Get());
    f.rt.Step(30);     // the marker fades in
    f.Tap(Outside());  // off the marked place: nothing
    EXPECT_EQ(f.PlayerUnits(), 0);
    TapButton(0);  // a later tap on the button does not advance
    EXPECT_EQ(tutorial->Step(), 4);

    int barricadeCost = f.bar.SelectedUnit()->EnergyCost();
    PlaceInMarker(4);
    EXPECT_EQ(tutorial->Step(), 5);
    EXPECT_LT(f.energy.Amount(), barricadeCost);
    EXPECT_EQ(f.PlayerUnits(), Core::Tutorial::BARRICADE_ENERGY / barricadeCost);
    EXPECT_FALSE(f.factory.IsFrozen());
    EXPECT_FALSE(tutorial->SpawnHint->Enabled());

    int before = f.energy.Amount();
    f.rt.Step(static_cast<int>(2.1f / DT));
    EXPECT_EQ(tutorial->Step(), 6);
    EXPECT_GE(f.energy.Amount(), before + Core::Tutorial::MELEE_ENERGY);
    EXPECT_TRUE(f.factory.IsFrozen());  // the battle stands still while the player reads
    EXPECT_FALSE(ButtonOf(0).Enabled());
    EXPECT_TRUE(ButtonOf(1).Enabled());
    TapButton(1);
    f.rt.Step(30);
    PlaceInMarker(8);
    f.rt.Step(static_cast<int>(2.1f / DT));
    EXPECT_EQ(tutorial->Step(), 10);
    EXPECT_FALSE(ButtonOf(0).Enabled());
    EXPECT_FALSE(ButtonOf(1).Enabled());
    EXPECT_TRUE(ButtonOf(2).Enabled());
    TapButton(2);
    f.rt.Step(30);
    PlaceInMarker(12);
    f.rt.Step();

    std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    EXPECT_EQ(steps, expected);
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_TRUE(ButtonOf(kind).Enabled()) << kind;
    EXPECT_FALSE(tutorial->TutorialFirstLevelRestrictionZone->ActiveSelf());
    EXPECT_EQ(hand.Anchor(), nullptr);  // free for the later tutorials
    EXPECT_FALSE(f.factory.IsFrozen());
}

TEST_F(GuidedLevel, WithoutATapWithinThreeSecondsEverythingFreezesUntilTheBarricadeIsPlaced) {
    f.rt.Step(static_cast<int>(1.1f / DT));
    ASSERT_EQ(tutorial->Step(), 2);
    f.rt.Step(static_cast<int>(2.8f / DT));
    EXPECT_FALSE(f.factory.IsFrozen());
    f.rt.Step(static_cast<int>(0.3f / DT));
    EXPECT_TRUE(f.factory.IsFrozen());
    TapButton(0);
    f.rt.Step(30);
    PlaceInMarker(4);
    EXPECT_FALSE(f.factory.IsFrozen());
}

// The first defeat ends tutorial mode: closing its window reloads the scene, which then uses
// the normal configurations, shows the banner and has no tutorial visuals.
TEST_F(GuidedLevel, TheFirstDefeatReloadsTheSceneOutsideTutorialMode) {
    Engine::LogCapture log;
    f.dispatcher.IsLevelFinished = true;
    f.dispatcher.FinishLevel(false);
    EXPECT_FALSE(f.dispatcher.IsTutorialLevel());
    f.dispatcher.CreateLevel();
    Engine::Ref<Core::LevelDispatcher> oldDispatcher = &f.dispatcher;
    // From inside a frame, as the result window's control does: the reload comes at its end.
    Engine::ExecuteAfterDelay(0.001f, [&] { f.dispatcher.InvokeOnLevelFinishWindowClosed(); });
    f.rt.Step();
    EXPECT_FALSE(oldDispatcher);  // the old scene is gone
    Engine::Scene& scene = *f.rt.runtime.Scenes().ActiveScene();
    f.rt.Step();
    auto* reloaded = scene.FindObjectOfType<Core::Tutorial>(true);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_FALSE(reloaded->Enabled());
    EXPECT_EQ(scene.Find("TutorialObject"), nullptr);
    EXPECT_TRUE(log.Contains("[Banner] Ad has been shown!"));
    auto* dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>();
    EXPECT_FALSE(dispatcher->IsTutorialLevel());
    EXPECT_EQ(dispatcher->CurrentLevel()->Owner().Name().rfind("City_", 0), 0u);
    EXPECT_EQ(scene.FindObjectOfType<Core::PlayerEnergy>()->Config, &GameAssets::Shared().Energy);
}

// A scene started in tutorial mode past the first level takes the tutorial's tuning and hides
// its panels, but guides nothing and blocks no touch.
TEST(TutorialMode, PastTheFirstLevelTheTuningAppliesButNothingIsGuided) {
    Testing::BattleSceneFixture f(true, {{Core::LevelDispatcher::LEVEL_KEY, 2},
                                         {Core::LevelDispatcher::TOTAL_COMPLETED_KEY, 1}});
    auto* tutorial = f.scene.FindObjectOfType<Core::Tutorial>();
    EXPECT_EQ(f.energy.Config, &GameAssets::Shared().TutorialEnergy);
    EXPECT_EQ(f.dispatcher.CurrentLevel()->Owner().Name().rfind("Tutorial_", 0), 0u);
    EXPECT_FALSE(f.scene.Find("SpecialUnitPanel"));  // hidden: Find sees active objects only
    EXPECT_EQ(Engine::KeyValueStore::Current().GetInt(Core::Tutorial::LOSINGS_COUNT, -1), 0);
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    f.rt.Step(static_cast<int>(2.0f / DT));
    EXPECT_EQ(tutorial->Step(), 0);
    EXPECT_GT(f.energy.Amount(), 0);
    glm::vec3 origin = f.dispatcher.CurrentLevel()->transform().Position();
    f.Tap(f.ScreenOf(origin + glm::vec3(0.0f, 0.0f, 15.0f)));
    EXPECT_GT(f.PlayerUnits(), 0);
}
