/*
 * Checks a strip showing progress through a block of ten levels between two world pictures, and a
 * popup announcing a new world. Both are built by hand on top of the level fixture: components are
 * wired while their object is inactive and switched on last. The strip is driven by the stored
 * level count followed by StartLevel, or by being shown again. The popup is driven by asking the
 * shared config for a level's location, which reaches the controller as an announcement.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Animations/TweenScaleAnimation.h"
#include "game/Visual/Popups/LevelProgressView.h"
#include "game/Visual/Popups/NewWorldPopupController.h"
#include "support/LevelFixture.h"

namespace Korvane {
namespace {

class ProgressStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three worlds of ten levels each; after Japan the pictures come round to City again.
        f.config.locationSprites = {{Core::LocationType::City, "city"},
                                    {Core::LocationType::Winter, "winter"},
                                    {Core::LocationType::Japan, "japan"}};
        Core::LevelDispatcher& dispatcher = f.Dispatcher();
        f.Activate();
        Engine::GameObject& object = f.Scene().CreateGameObject("Strip");
        // Kept off until the pointers below are set, because the strip picks its pictures when it
        // is shown.
        object.SetActive(false);
        strip = &object.AddComponent<LevelProgressView>();
        // One pip for each level of a block.
        for (int i = 0; i < 10; ++i)
            strip->levelProgress.emplace_back(
                &object.CreateChild("Pip" + std::to_string(i)).AddComponent<Engine::Image>());
        strip->leftLocationImage = &object.CreateChild("Left").AddComponent<Engine::Image>();
        strip->rightLocationImage = &object.CreateChild("Right").AddComponent<Engine::Image>();
        strip->levelFactory = dispatcher.GetComponent<Core::LevelFactory>();
        strip->levelDispatcher = &dispatcher;
        strip->iconPassed = "on";
        strip->iconNotPassed = "off";
        object.SetActive(true);
    }
    // Counts lit pips wherever they stand, so a caller that cares about their order has to check
    // it separately.
    int Filled() const {
        int n = 0;
        for (const auto& pip : strip->levelProgress)
            n += pip->Sprite() == "on";
        return n;
    }

    Testing::LevelFixture f;
    LevelProgressView* strip = nullptr;
};

// The lit count is (level - 1) % 10 + 1, so 10 gives 10, 11 gives 1 and 29 gives 9. The cases must
// run in this order on one strip, since a level that keeps the pictures shows what an earlier case
// left. At 30 they go straight from winter and japan to city and winter.
TEST_F(ProgressStripTest, PipsFollowEveryStartAndWorldPicturesMoveOnAtABlocksLastLevel) {
    struct Case {
        int level, filled;
        const char *left, *right;
    };
    // The strip was shown at level 1 and stays on screen; levels 11 and 21 keep the pictures
    // that levels 10 and 20 set.
    const Case cases[] = {{1, 1, "city", "winter"},   {10, 10, "city", "winter"},
                          {11, 1, "city", "winter"},  {20, 10, "winter", "japan"},
                          {21, 1, "winter", "japan"}, {29, 9, "winter", "japan"},
                          {30, 10, "city", "winter"}, {31, 1, "city", "winter"}};
    for (const Case& c : cases) {
        // Holds finished levels, hence one less: 9 stored makes StartLevel play level 10.
        Engine::KeyValueStore::Current().SetInt("TotalLevelsCompleted", c.level - 1);
        f.Dispatcher().StartLevel();
        EXPECT_EQ(Filled(), c.filled) << c.level;
        for (int i = 0; i < c.filled; ++i)  // pips fill from the first
            EXPECT_EQ(strip->levelProgress[static_cast<std::size_t>(i)]->Sprite(), "on");
        EXPECT_EQ(strip->leftLocationImage->Sprite(), c.left) << c.level;
        EXPECT_EQ(strip->rightLocationImage->Sprite(), c.right) << c.level;
    }
}

// Showing the strip reads the pictures afresh from stored progress. At level 11 it gives winter
// and japan, where a strip left on screen since level 1 still has city and winter.
TEST_F(ProgressStripTest, AStripShownAgainTakesThePicturesOfTheLevelToPlay) {
    struct Case {
        int level;
        const char *left, *right;
    };
    const Case cases[] = {{11, "winter", "japan"}, {21, "japan", "city"}, {30, "city", "winter"}};
    for (const Case& c : cases) {
        Engine::KeyValueStore::Current().SetInt("TotalLevelsCompleted", c.level - 1);
        // Off and on again is what counts as a new showing; without it the pictures of the
        // previous case would stay.
        strip->gameObject().SetActive(false);
        strip->gameObject().SetActive(true);
        EXPECT_EQ(strip->leftLocationImage->Sprite(), c.left) << c.level;
        EXPECT_EQ(strip->rightLocationImage->Sprite(), c.right) << c.level;
        f.Dispatcher().StartLevel();  // not a block's last level but 30: nothing moves
        EXPECT_EQ(strip->leftLocationImage->Sprite(), c.left) << c.level;
        EXPECT_EQ(strip->rightLocationImage->Sprite(), c.right) << c.level;
    }
}

// Builds the popup panel and its controller as separate objects, so the controller stays active
// and listening while the panel is closed. The scene owns what the raw pointers refer to.
class NewWorldPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Scene& scene = f.Scene();
        Engine::GameObject& panel = scene.CreateGameObject("NewWorldPanel");
        panel.AddComponent<Engine::UiRect>();
        // Short enough that the tests' waits of 0.5 seconds outlast the closing animation.
        panel.AddComponent<TweenScaleAnimation>().Duration = 0.2f;
        auto& dispatcher = panel.AddComponent<TweenAnimationsDispatcher>();
        winter = &panel.CreateChild("Winter");
        japan = &panel.CreateChild("Japan");
        auto& label = panel.CreateChild("Name").AddComponent<Engine::TextLabel>("World");
        auto& button = panel.CreateChild("Continue").AddComponent<Engine::Button>();
        // Starts closed, so a panel found active later was opened by the controller.
        panel.SetActive(false);

        Engine::GameObject& object = scene.CreateGameObject("NewWorld");
        object.SetActive(false);
        controller = &object.AddComponent<NewWorldPopupController>();
        controller->winterLocationObject = winter;
        controller->japanLocationObject = japan;
        controller->locationLabel = &label;
        controller->continueButton = &button;
        controller->newWorldPopup = &dispatcher;
        // Points at the fixture's own config, so a GetLevelLocation call on it is what the
        // controller hears.
        controller->locationsConfigs = {&f.config};
        object.SetActive(true);
        controller->OnPopUpHidden.Add([this] { ++hidden; });
    }
    // The fixture's catalogue goes before its scene: the controller lets go of it first.
    void TearDown() override { controller->gameObject().SetActive(false); }
    Engine::GameObject& Panel() { return controller->newWorldPopup->gameObject(); }

    Testing::LevelFixture f;
    NewWorldPopupController* controller = nullptr;
    Engine::GameObject* winter = nullptr;
    Engine::GameObject* japan = nullptr;
    int hidden = 0;
};

TEST_F(NewWorldPopupTest, EachWorldIsAnnouncedOnceAndClosingRaisesHiddenOnce) {
    // The returned location is not needed; the request alone opens the popup, as 11 is the first
    // Winter level.
    f.config.GetLevelLocation(11);
    ASSERT_TRUE(Panel().ActiveSelf());
    EXPECT_EQ(controller->locationLabel->Text(), "Winter");
    EXPECT_TRUE(winter->ActiveSelf());
    EXPECT_FALSE(japan->ActiveSelf());

    // No frame runs between the two presses, so the second arrives while the panel is still
    // closing. Hidden is raised on the press itself, before the animation has ended.
    controller->continueButton->Press();
    controller->continueButton->Press();  // a second tap while it closes
    EXPECT_EQ(hidden, 1);
    f.rt.StepSeconds(0.5f);
    EXPECT_FALSE(Panel().ActiveSelf());

    f.config.GetLevelLocation(12);  // Winter again, and a replay of 11: no popup
    f.config.GetLevelLocation(11);
    EXPECT_FALSE(Panel().ActiveSelf());

    // First Japan level: a world not yet announced opens the popup again, and the picture of the
    // previous one must be switched off.
    f.config.GetLevelLocation(21);
    EXPECT_TRUE(Panel().ActiveSelf());
    EXPECT_EQ(controller->locationLabel->Text(), "Japan");
    EXPECT_TRUE(japan->ActiveSelf());
    EXPECT_FALSE(winter->ActiveSelf());
    controller->continueButton->Press();
    EXPECT_EQ(hidden, 2);
    // Lets the panel finish closing; otherwise the check after level 22 would still see it open
    // from 21.
    f.rt.StepSeconds(0.5f);
    f.config.GetLevelLocation(22);
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(NewWorldPopupTest, ANewWorldThatNeedsNoPopupShowsNothing) {
    // Passing false keeps the panel closed even for a world that has not been announced yet.
    controller->ShowNewWorldPopup(Core::LocationType::Winter, false);
    EXPECT_FALSE(Panel().ActiveSelf());
    controller->Hide();  // closing what is not open announces nothing
    EXPECT_EQ(hidden, 0);
}

}  // namespace
}  // namespace Korvane
