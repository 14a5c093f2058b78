#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Placement/ScreenRaycaster.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/PlacementMissView.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

class Placement : public ::testing::Test {
protected:
    // The start control: the main menu leaves the field and the selection bar appears.
    void SetUp() override {
        f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
        f.rt.Step(30);  // the main menu shrinks away
    }
    Testing::BattleSceneFixture f;
    const glm::vec3 field{0.0f, 0.0f,
                          11.0f};  // the middle of the first location's placeable ground
};

}  // namespace

TEST_F(Placement, AQuickTapPlacesExactlyOneUnitByFingerOrMouse) {
    // Frames the press lasts before the lift, up to just under the hold delay at 60 frames a
    // second; 0 is a press and lift that arrive within one frame.
    for (int frames : {0, 1, 2, 5, 14}) {
        for (bool mouse : {false, true}) {
            f.factory.KillAllUnits();
            f.rt.Step();
            f.energy.Increase(100);
            int spawned = 0;
            auto token = f.spawner.OnSpawned.Add([&](Core::UnitBehaviour&) { ++spawned; });
            glm::vec2 at = f.ScreenOf(field);
            if (mouse) {
                Engine::Input::InjectMousePosition(at);
                Engine::Input::InjectMouseButton(0, true);
            } else {
                Engine::Input::InjectTouchBegan(0, at);
            }
            f.rt.Step(frames);
            if (mouse)
                Engine::Input::InjectMouseButton(0, false);
            else
                Engine::Input::InjectTouchEnded(0, at);
            f.rt.Step(3);
            EXPECT_EQ(spawned, 1) << (mouse ? "mouse, " : "finger, ") << frames << " frames";
            f.spawner.OnSpawned.Remove(token);
        }
    }
}

TEST_F(Placement, AHeldFingerPlacesOneUnitPerFrameAfterTheHoldDelayUntilEnergyRunsOut) {
    Core::UnitConfig* barricade = f.bar.SelectedUnit();
    ASSERT_NE(barricade, nullptr);
    ASSERT_EQ(barricade->Type(),
              Core::UnitType::Barricade);  // selected whenever the bar is enabled
    f.energy.TryConsume(f.energy.Amount() - 4 * barricade->EnergyCost());
    int tooLow = 0, spawned = 0;
    f.energy.OnAmountTooLow.Add([&] { ++tooLow; });
    f.spawner.OnSpawned.Add([&](Core::UnitBehaviour&) { ++spawned; });

    Engine::Input::InjectTouchBegan(0, f.ScreenOf(field));
    f.rt.Step();
    EXPECT_EQ(spawned, 1);  // at once
    int waited = 0;         // frames until the second unit: a tap could still be lifting till then
    while (spawned == 1 && waited < 100) {
        f.rt.Step();
        ++waited;
    }
    const float delayFrames = Core::ScreenRaycaster::HOLD_DELAY * 60.0f;  // steps of 1/60 s
    EXPECT_GE(waited, std::floor(delayFrames));
    EXPECT_LE(waited, std::ceil(delayFrames) + 1);
    EXPECT_EQ(spawned, 2);  // held: one every frame from here on
    f.rt.Step();
    EXPECT_EQ(spawned, 3);
    f.rt.Step();
    EXPECT_EQ(spawned, 4);
    f.rt.Step(2);
    EXPECT_EQ(spawned, 4);
    EXPECT_EQ(tooLow, 2);
    EXPECT_EQ(f.PlayerUnits(), 4);
    Engine::Input::InjectTouchEnded(0, f.ScreenOf(field));
    f.rt.Step(2);
    EXPECT_EQ(tooLow, 2);  // the frame of the lift no longer presses
}

TEST_F(Placement, TouchesOverTheInterfaceNeverPlaceAndTapsSelectKinds) {
    auto* melee = f.bar.Views[1].Get();
    f.Tap(f.ScreenOf(*melee));
    EXPECT_EQ(f.bar.SelectedView(), melee);
    EXPECT_EQ(f.bar.SelectedUnit()->Type(), Core::UnitType::Melee);
    EXPECT_EQ(f.PlayerUnits(), 0);
}

// A tap that places nothing is answered where it landed: a short mark, once per press, that
// fades away; a placing tap and a tap on the interface show none.
TEST_F(Placement, ATapOnGroundWhereNothingCanBePlacedShowsAShortMarkThere) {
    Engine::GameObject* mark = f.scene.FindObjectOfType<Visual::PlacementMissView>()->Mark();
    ASSERT_NE(mark, nullptr);
    auto markAt = [&] {
        glm::vec3 p = mark->GetComponent<Engine::UiRect>()->WorldPosition();
        return glm::vec2(p.x, p.y);
    };
    f.Tap(f.ScreenOf(field));
    EXPECT_FALSE(mark->ActiveSelf()) << "a unit was placed";
    f.Tap(f.ScreenOf(*f.bar.Views[1]));
    EXPECT_FALSE(mark->ActiveSelf()) << "the interface took the tap";

    const int units = f.PlayerUnits();
    // Off the placeable strip on either side.
    const glm::vec2 beside = f.ScreenOf(field + glm::vec3(40.0f, 0.0f, 0.0f));
    const glm::vec2 otherSide = f.ScreenOf(field + glm::vec3(-40.0f, 0.0f, 0.0f));
    for (glm::vec2 at : {otherSide, beside}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        f.Tap(at);
        ASSERT_TRUE(mark->ActiveSelf());
        EXPECT_NEAR(markAt().x, at.x, 0.5f);
        EXPECT_NEAR(markAt().y, at.y, 0.5f);
        f.rt.StepSeconds(Visual::PlacementMissView::SHOWN_SECONDS + 0.1f);
        EXPECT_FALSE(mark->ActiveSelf());
    }
    EXPECT_EQ(f.PlayerUnits(), units);

    // A finger held there marks the tap once, not every frame.
    int marks = 0;
    f.scene.FindObjectOfType<Core::ScreenRaycaster>()->OnNothingPlaced.Add(
        [&](const glm::vec2&) { ++marks; });
    Engine::Input::InjectTouchBegan(0, beside);
    f.rt.Step(20);
    Engine::Input::InjectTouchEnded(0, beside);
    f.rt.Step(2);
    EXPECT_EQ(marks, 1);
}

TEST_F(Placement, ABarricadeDraggedRightTurnsAboutItsOwnXAxis) {
    glm::vec2 start = f.ScreenOf(field);
    f.energy.TryConsume(f.energy.Amount() - f.bar.SelectedUnit()->EnergyCost() * 2);
    f.Tap(start);  // placed without movement: no turn
    Engine::Input::InjectTouchBegan(0, start);
    Engine::Input::InjectTouchMoved(0, start + glm::vec2(30.0f, 0.0f));
    f.rt.Step();  // placed while moving right
    ASSERT_EQ(f.PlayerUnits(), 2);
    glm::quat still = f.factory.Units()[0]->transform().Rotation();
    glm::quat turned = f.factory.Units()[1]->transform().Rotation();
    EXPECT_NEAR(std::abs(still.w), 1.0f, 1e-5f);
    glm::quat expected = Engine::Transform::FromEuler({90.0f, 0.0f, 0.0f});
    EXPECT_NEAR(std::abs(glm::dot(turned, expected)), 1.0f, 1e-4f);
}

TEST_F(Placement, ABarricadePlacedWithAClickFacesAcrossTheRoadWhateverTheMouseDidBefore) {
    glm::vec2 at = f.ScreenOf(field);
    Engine::Input::InjectMousePosition(at - glm::vec2(40.0f, 25.0f));
    f.rt.Step();
    Engine::Input::InjectMousePosition(at);  // the last motion before the click
    Engine::Input::InjectMouseButton(0, true);
    f.rt.Step();
    Engine::Input::InjectMouseButton(0, false);
    f.rt.Step();
    ASSERT_GE(f.PlayerUnits(), 1);
    EXPECT_NEAR(std::abs(f.factory.Units()[0]->transform().Rotation().w), 1.0f, 1e-5f);
}

TEST_F(Placement, UnitsTakeTheStreakAsWinsInARowAndTheTypeLevel) {
    f.dispatcher.IncrementLevel();
    f.dispatcher.IncrementLevel();
    f.dispatcher.IncrementLevel();  // three victories in a row
    f.Tap(f.ScreenOf(field));
    ASSERT_GE(f.PlayerUnits(), 1);
    EXPECT_EQ(f.factory.Units()[0]->WinsInARow(), 3);
    EXPECT_EQ(f.factory.Units()[0]->Level(), 1);
}

TEST_F(Placement, TheNinjaComesFreeBeyondTheFinishLine) {
    int amount = f.energy.Amount();
    f.spawner.SpawnSpecialUnit();
    ASSERT_EQ(f.factory.Units().size(), 1u);
    Core::UnitBehaviour& ninja = *f.factory.Units()[0];
    glm::vec3 line = f.dispatcher.CurrentLevel()->FinishLine->transform().Position();
    EXPECT_NEAR(ninja.Position().z, line.z + 1.0f, 0.01f);
    EXPECT_EQ(ninja.Level(), f.dispatcher.Level() + 1);
    EXPECT_EQ(ninja.WinsInARow(), 1);
    EXPECT_EQ(f.energy.Amount(), amount);
    EXPECT_EQ(ninja.gameObject().Name(), "NinjaTPose(Clone)");
}

TEST_F(Placement, AnUnaffordableKindShowsRedEvenWhileSelected) {
    auto& view = *f.bar.Views[0].Get();
    f.energy.TryConsume(f.energy.Amount());
    EXPECT_EQ(view.Background->Sprite(), view.Unavailable);
    EXPECT_EQ(view.Glow->Sprite(), view.RedGlow);
    f.energy.Increase(view.Config()->EnergyCost());
    EXPECT_EQ(view.Background->Sprite(), view.Selected);
    EXPECT_EQ(view.Glow->Sprite(), view.GreenGlow);
    EXPECT_EQ(view.CostTextBox->Text(), std::to_string(view.Config()->EnergyCost()));
}

// Behind the main menu, the victory panel and the defeat panel no level runs: taps on the field
// place nothing and cost nothing.
TEST(FieldInput, TapsPlaceNothingWhileNoLevelRuns) {
    const glm::vec3 field{0.0f, 0.0f, 11.0f};
    for (const char* moment : {"main menu", "victory", "defeat"}) {
        Testing::BattleSceneFixture f;
        if (std::string(moment) != "main menu") {
            f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
            f.rt.Step(30);
            f.dispatcher.IsLevelFinished = true;
            f.dispatcher.FinishLevel(std::string(moment) == "victory");
            f.rt.StepSeconds(2.0f);  // the result panel is up
        }
        int amount = f.energy.Amount();
        for (int i = 0; i < 3; ++i)
            f.Tap(f.ScreenOf(field));
        EXPECT_EQ(f.PlayerUnits(), 0) << moment;
        EXPECT_GE(f.energy.Amount(), amount) << moment;  // it may regenerate, never pays
    }
}

// Whatever panel is open over the field, the field asks the interface before it takes a touch.
TEST_F(Placement, ATouchTheInterfaceClaimsNeverReachesTheField) {
    Engine::Input::SetPointerOverInterfaceTest([](glm::vec2) { return true; });
    f.Tap(f.ScreenOf(field));
    EXPECT_EQ(f.PlayerUnits(), 0);
    Engine::Input::SetPointerOverInterfaceTest(nullptr);
    f.Tap(f.ScreenOf(field));
    EXPECT_GE(f.PlayerUnits(), 1);
}
