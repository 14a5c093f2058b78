/*
 * Checks that unit popups queue up and appear one at a time, and that each shows the right
 * emblems, bars and locks. Raising a unit's level or unlocking it queues popups at once, and the
 * next frame shows the first. Hiding the current popup and letting its closing time pass brings up
 * the next. Popups are made from a template view handed to the controller, and the tests read them
 * through its current view. Timed steps then follow the bars filling and the locks falling.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Animations/TweenScaleAnimation.h"
#include "game/Visual/Popups/UnitPopupController.h"
#include "game/Visual/Popups/UnitPopupView.h"
#include "tests/game/Visual/Shop/ShopFixture.h"

namespace Korvane::Visual {
namespace {

// The popup template: three emblems with locks, two bar pieces on each side, a name.
class UnitPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject& popup = f.Scene().CreateTemplate("UnitPopup");
        popup.AddComponent<Engine::UiRect>();
        auto& grow = popup.AddComponent<TweenScaleAnimation>();
        // The popup grows in by itself when it is enabled. The 0.2 s duration is what makes the
        // 0.7 s steps after a Hide long enough to close one popup and show the next.
        grow.ShowOnEnable = true;
        grow.Duration = 0.2f;
        auto& view = popup.AddComponent<UnitPopupView>();
        view.TweenDispatcher = &popup.AddComponent<TweenAnimationsDispatcher>();
        // Returns a reference wrapper, so the same helper can fill both the growing lists and the
        // indexed lock slots.
        auto image = [&](const std::string& name, const char* sprite) {
            Engine::GameObject& child = popup.CreateChild(name);
            child.AddComponent<Engine::UiRect>();
            return Engine::Ref<Engine::Image>(&child.AddComponent<Engine::Image>(sprite));
        };
        for (int i = 0; i < 3; ++i) {
            std::string n = std::to_string(i);
            // Only the first emblem carries "reached". No field set here names that sprite, so the
            // later checks on emblems 1 and 2 depend on it being present on emblem 0.
            view.Emblemes.push_back(image("Emblem" + n, i == 0 ? "reached" : "unreached"));
            view.UnitSkinIcons.push_back(image("Icon" + n, ""));
            view.Locks[static_cast<std::size_t>(i)] = image("Lock" + n, "lock");
            view.EmblemesTextBox.emplace_back(
                &popup.CreateChild("Number" + n).AddComponent<Engine::TextLabel>());
        }
        for (int i = 0; i < 2; ++i) {
            view.LeftProgressBars.push_back(image("Left" + std::to_string(i), "empty"));
            view.RightProgressBars.push_back(image("Right" + std::to_string(i), "empty"));
        }
        view.ProgressBarPassedIcon = "full";
        view.UnitName = &popup.CreateChild("Name").AddComponent<Engine::TextLabel>();
        view.Heading = &popup.CreateChild("Heading").AddComponent<Engine::TextLabel>();

        Engine::GameObject& object = f.canvasObject->CreateChild("Popups");
        object.SetActive(false);
        controller = &object.AddComponent<UnitPopupController>();
        // This is the template's view, not a popup on screen; two popups shown in turn are
        // expected to be different objects.
        controller->PopupView = &view;
        object.SetActive(true);
    }

    UnitPopupView& Current() {
        UnitPopupView* view = controller->CurrentView();
        // Turns a missing popup into a clear test failure instead of a null dereference.
        if (!view) throw std::logic_error("no popup shown");
        return *view;
    }
    static std::vector<std::string> Numbers(const UnitPopupView& view) {
        std::vector<std::string> texts;
        for (const auto& label : view.EmblemesTextBox)
            texts.push_back(label->Text());
        return texts;
    }
    static std::vector<bool> LocksActive(const UnitPopupView& view) {
        std::vector<bool> active;
        for (const auto& lock : view.Locks)
            active.push_back(lock->Owner().ActiveSelf());
        return active;
    }
    static std::vector<std::string> Sprites(const std::vector<Engine::Ref<Engine::Image>>& images) {
        std::vector<std::string> sprites;
        for (const auto& image : images)
            sprites.push_back(image->Sprite());
        return sprites;
    }
    // Climbs one level at a time, so every skin level on the way raises its own event. A unit
    // already at or above the target is left alone.
    void RaiseTo(int id, int level) {
        while (f.Config(id).Data().Level < level)
            f.Config(id).IncrementLevel();
    }

    Testing::ShopFixture f;
    UnitPopupController* controller = nullptr;
};

using Strings = std::vector<std::string>;
using Flags = std::vector<bool>;

TEST_F(UnitPopupTest, FinishingABranchQueuesTheSkinPopupThenTheUnlockPopup) {
    RaiseTo(10, 8);  // two skin popups on the way (levels 3 and 6)
    f.Step();
    UnitPopupView* skin2 = &Current();
    // The unit already stands at level 8, yet this popup is for the step to skin 2: the old skin,
    // the new one and the last, 4.
    EXPECT_EQ(Numbers(*skin2), (Strings{"1", "2", "4"}));
    skin2->Hide();
    f.rt.StepSeconds(0.7f);
    // Each queued popup shows its own step, not where the unit stands now.
    EXPECT_EQ(Numbers(Current()), (Strings{"2", "3", "4"}));
    Current().Hide();
    f.rt.StepSeconds(0.7f);
    // Stops the test here if anything is left over, since the count of two below assumes an empty
    // queue.
    ASSERT_EQ(controller->QueuedCount(), 0u);

    f.Config(10).IncrementLevel();             // level 9: skin 4, and the branch unlocks unit 11
    EXPECT_EQ(controller->QueuedCount(), 2u);  // created in the events, shown from the frame on
    f.Step();
    UnitPopupView& skin = Current();
    EXPECT_EQ(skin.PopupType(), UnitPopupView::Type::SkinUpgrade);
    EXPECT_EQ(skin.UnitName->Text(), "Unit 10");
    EXPECT_EQ(skin.Heading->Text(), "New look!");
    // The step to skin 4 shows the same numbers as the step to skin 3, because there is no skin
    // after 4 to display.
    EXPECT_EQ(Numbers(skin), (Strings{"2", "3", "4"}));
    EXPECT_EQ(Sprites(skin.UnitSkinIcons), (Strings{"u10_2", "u10_3", "u10_4"}));
    // The emblem being reached starts locked even though the level is already gained; its lock
    // falls while the popup is open.
    EXPECT_EQ(LocksActive(skin), (Flags{false, false, true}));
    EXPECT_EQ(Sprites(skin.LeftProgressBars), (Strings{"full", "full"}));
    EXPECT_EQ(skin.Emblemes[1]->Sprite(), "reached");
    EXPECT_EQ(controller->QueuedCount(), 1u);

    // At 1.9 s the third lock is still waiting, but the right bar is full and the emblem has
    // changed, so those steps come before the fall.
    f.rt.StepSeconds(1.9f);  // the third lock waits 2 s, then falls for 1.5 s
    EXPECT_TRUE(skin.Locks[2]->Owner().ActiveSelf());
    EXPECT_EQ(Sprites(skin.RightProgressBars), (Strings{"full", "full"}));
    EXPECT_EQ(skin.Emblemes[2]->Sprite(), "reached");
    // Brings the total to 3.6 s, just past the 2 s wait plus the 1.5 s fall.
    f.rt.StepSeconds(1.7f);
    EXPECT_FALSE(skin.Locks[2]->Owner().ActiveSelf());
    EXPECT_EQ(&Current(), &skin);  // still open: the unlock popup waits
    EXPECT_EQ(controller->QueuedCount(), 1u);

    skin.Hide();
    f.rt.StepSeconds(0.7f);
    UnitPopupView& unlock = Current();
    EXPECT_NE(&unlock, &skin);
    EXPECT_EQ(unlock.PopupType(), UnitPopupView::Type::UnitUnlock);
    EXPECT_EQ(unlock.UnitName->Text(), "Unit 11");
    EXPECT_EQ(unlock.Heading->Text(), "New unit!");
    EXPECT_EQ(Numbers(unlock), (Strings{"1", "2", "4"}));
    // A newly unlocked unit starts with every emblem locked and both bars empty, and its first
    // lock is the one that falls.
    EXPECT_EQ(LocksActive(unlock), (Flags{true, true, true}));
    EXPECT_EQ(Sprites(unlock.LeftProgressBars), (Strings{"empty", "empty"}));
    f.rt.StepSeconds(1.4f);
    EXPECT_TRUE(unlock.Locks[0]->Owner().ActiveSelf());
    EXPECT_EQ(Sprites(unlock.LeftProgressBars), (Strings{"full", "empty"}));
    f.rt.StepSeconds(1.7f);  // the first lock waited 1.5 s
    EXPECT_FALSE(unlock.Locks[0]->Owner().ActiveSelf());
}

TEST_F(UnitPopupTest, APopupRaisedWhileAnotherIsOpenWaitsForItToClose) {
    f.wallet->Add(Core::Currencies::Hard, 50.0f);
    f.Config(12).Unlock();  // a unit bought in the shop
    f.Step();
    UnitPopupView& bought = Current();
    EXPECT_EQ(bought.PopupType(), UnitPopupView::Type::UnitUnlock);

    // Two increments from level 1, but only level 3 brings a new skin, so one popup is queued.
    RaiseTo(20, 3);  // another unit reaches skin 2 while the first popup is open
    f.rt.StepSeconds(1.0f);
    EXPECT_EQ(&Current(), &bought);
    EXPECT_EQ(controller->QueuedCount(), 1u);

    bought.Hide();
    f.rt.StepSeconds(0.7f);
    UnitPopupView& skin = Current();
    EXPECT_EQ(skin.PopupType(), UnitPopupView::Type::SkinUpgrade);
    EXPECT_EQ(skin.Config(), &f.Config(20));
    EXPECT_EQ(Numbers(skin), (Strings{"1", "2", "4"}));
    // Only the skin already owned starts unlocked. Skin 2 is about to be reached and skin 4 is
    // still ahead, so both keep their locks.
    EXPECT_EQ(LocksActive(skin), (Flags{false, true, true}));
    EXPECT_EQ(controller->QueuedCount(), 0u);
}

}  // namespace
}  // namespace Korvane::Visual
