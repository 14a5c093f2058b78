#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Energy/PlayerEnergyKillReward.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/EnergyView.h"
#include "game/Visual/InGameMenu.h"
#include "game/Visual/LevelCounterView.h"
#include "game/Visual/WaveWarningIndicatorView.h"
#include "game/Visual/WaveWarningView.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
        f.rt.Step(30);
        view = f.scene.FindObjectOfType<Visual::EnergyView>();
        ASSERT_NE(view, nullptr);
    }
    /// The hint panel while it is shown (lookups by name see active objects only).
    Engine::GameObject* Hint() const { return f.scene.Find("EnergyHint"); }
    Testing::BattleSceneFixture f;
    Visual::EnergyView* view = nullptr;
};

}  // namespace

TEST_F(Hud, CounterReadsAmountOverMaximumAndTheBarEasesToTheRatio) {
    Core::EnergyConfig config{"Test", 20, 0, 20, 0.0f};
    f.energy.Init(config);
    f.energy.SetEnabled(false);  // no regeneration while the bar moves
    f.energy.TryConsume(13);
    f.rt.Step();
    EXPECT_EQ(view->TextBox->Text(), "7/20");
    f.rt.Step(15);  // a quarter second: on the way
    float halfway = view->Bar->FillAmount();
    EXPECT_GT(halfway, 0.35f);
    EXPECT_LT(halfway, 1.0f);
    f.rt.Step(16);
    EXPECT_NEAR(view->Bar->FillAmount(), 0.35f, 1e-4f);
}

TEST_F(Hud, TooLowFlashesEveryTwoSecondsAtMostAndHintsEveryFifteen) {
    // Regeneration goes on: empty the pool before each failed placement.
    auto fail = [&] { EXPECT_FALSE(f.energy.TryConsume(f.energy.Amount() + 1)); };
    fail();  // first failure: flash and hint
    EXPECT_FLOAT_EQ(view->AnimationCooldown(), 2.0f);
    EXPECT_FLOAT_EQ(view->HintCooldown(), 15.0f);
    EXPECT_EQ(view->EnergyIcon->Color(), glm::vec4(1, 0, 0, 1));
    Engine::GameObject* hint = Hint();
    ASSERT_NE(hint, nullptr);
    f.rt.StepSeconds(1.0f);
    fail();  // within both cooldowns: nothing new
    EXPECT_NEAR(view->AnimationCooldown(), 1.0f, 0.02f);
    f.rt.StepSeconds(1.5f);
    fail();  // 2.5 s after the first: flashes again, no hint
    EXPECT_FLOAT_EQ(view->AnimationCooldown(), 2.0f);
    EXPECT_NEAR(view->HintCooldown(), 12.5f, 0.05f);
    f.rt.StepSeconds(1.0f);
    EXPECT_FALSE(hint->ActiveSelf());  // hidden 3 s after it was shown
}

TEST_F(Hud, TheHintIsGoneWhenTheMenuClosesWithinItsSeconds) {
    EXPECT_FALSE(f.energy.TryConsume(f.energy.Amount() + 1));
    Engine::GameObject* hint = Hint();
    ASSERT_NE(hint, nullptr);
    f.rt.StepSeconds(1.0f);
    // The level ends and the result window closes 1 s into the hint's 3 s.
    f.dispatcher.FinishLevel(false);
    f.dispatcher.InvokeOnLevelFinishWindowClosed();
    Engine::GameObject* menu = &f.scene.FindObjectOfType<Visual::InGameMenu>(true)->Owner();
    ASSERT_FALSE(menu->ActiveSelf());
    f.rt.StepSeconds(5.0f);
    menu->SetActive(true);  // the next battle
    f.rt.Step();
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(Hud, AKillRewardLabelPopsAtTheKillAndIsGoneIn095Seconds) {
    f.energy.TryConsume(5);
    auto& reward = *f.scene.FindObjectOfType<Core::PlayerEnergyKillReward>();
    reward.Reward = 2;
    Core::UnitConfig* enemyConfig =
        Korvane::GameAssets::Shared().Units->FindByTemplate("Enemy_Standard");
    Core::UnitBehaviour& enemy =
        f.factory.Create(*enemyConfig->Template(), {0, 0, 20}, Core::Team::Enemy, 1, 0);
    f.rt.Step();
    enemy.ApplyDamage(1e6f, false);
    Engine::GameObject* label = f.scene.Find("EnergyReceiveView(Clone)");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Engine::TextLabel>()->Text(), "+4");
    Engine::Ref<Engine::GameObject> ref = label;
    f.rt.StepSeconds(0.9f);
    EXPECT_TRUE(ref);
    f.rt.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(Hud, TheLevelCounterChangesAtLevelStartOnly) {
    auto* counter = f.scene.FindObjectOfType<Visual::LevelCounterView>();
    auto* label = counter->GetComponent<Engine::TextLabel>();
    EXPECT_EQ(label->Text(), "Level 1");
    // A victory in tutorial mode builds the next location and closes the window at once.
    Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 0);
    f.dispatcher.FinishLevel(true);
    f.rt.StepSeconds(2.0f);  // the main menu comes back
    EXPECT_EQ(label->Text(), "Level 1");
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    EXPECT_EQ(label->Text(), "Level 2");
}

TEST_F(Hud, WaveWarningStaysOnScreenAndPointsTheArrow) {
    auto& warning = *f.scene.FindObjectOfType<Visual::WaveWarningView>();
    Engine::Camera::SetScreenSize({1080, 1920});
    Engine::GameObject& probe = f.scene.CreateGameObject("Probe", f.scene.Find("Canvas"));
    auto& rect = probe.AddComponent<Engine::UiRect>();
    // The bounds alone, without the space the HUD keeps.
    Visual::WaveWarningView bare;
    bare.InterfaceRoot = warning.InterfaceRoot;
    bare.SetIndicatorPosition(rect, {5000, -5000, 10});
    EXPECT_NEAR(rect.AnchoredPosition().x, 243.0f, 0.01f);
    EXPECT_NEAR(rect.AnchoredPosition().y, -768.0f, 0.01f);
    bare.SetIndicatorPosition(rect, {-5000, 5000, 10});
    EXPECT_NEAR(rect.AnchoredPosition().x, -243.0f, 0.01f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 768.0f, 0.01f);

    Engine::Transform& arrow = warning.ArrowAnchor->transform();
    warning.RotateArrow({0, 1, 0});
    EXPECT_NEAR(arrow.LocalEulerAngles().z, 180.0f, 1e-3f);
    warning.RotateArrow({1, 0, 0});
    EXPECT_NEAR(arrow.LocalEulerAngles().z, 90.0f, 1e-3f);
}

// The bounds are 0.8 of the root's box, its width also scaled by the screen's aspect; the
// screen's sides hold the mark where that would reach past them (a root filling a wide screen).
TEST_F(Hud, TheWaveWarningsBoundsCarryTheAspectOnEitherOrientation) {
    struct Case {
        glm::vec2 screen, rootSize;
        float rootScale, x, y;
    };
    const Case cases[] = {
        {{1080, 1920}, {1080, 1920}, 1.0f, 243.0f, 768.0f},     // portrait
        {{1920, 1080}, {1080, 1920}, 0.5625f, 768.0f, 768.0f},  // a portrait root, landscape
        // A landscape root scaled up to fill the screen (the canvas fits the portrait reference
        // inside it, at 0.5625): 1365 would leave the screen.
        {{1920, 1080}, {1920, 1080}, 1.0f / 0.5625f, 960.0f, 432.0f},
    };
    for (const Case& c : cases) {
        Engine::Camera::SetScreenSize(c.screen);
        Engine::GameObject& rootObject = f.scene.CreateGameObject("Root", f.scene.Find("Canvas"));
        auto& root = rootObject.AddComponent<Engine::UiRect>();
        root.SetAnchorMin({0.5f, 0.5f});
        root.SetAnchorMax({0.5f, 0.5f});
        root.SetSize(c.rootSize);
        rootObject.GetTransform().SetLocalScale({c.rootScale, c.rootScale, 1.0f});
        auto& mark = f.scene.CreateGameObject("Probe", &rootObject).AddComponent<Engine::UiRect>();
        Visual::WaveWarningView bare;  // the bounds alone, without the space the HUD keeps
        bare.InterfaceRoot = &root;
        for (float sign : {1.0f, -1.0f}) {
            bare.SetIndicatorPosition(mark, {5000 * sign, -5000 * sign, 10});
            EXPECT_NEAR(mark.AnchoredPosition().x, c.x * sign, 0.01f) << c.screen.x;
            EXPECT_NEAR(mark.AnchoredPosition().y, -c.y * sign, 0.01f) << c.screen.x;
            glm::vec3 onScreen = mark.WorldPosition();
            EXPECT_TRUE(onScreen.x >= 0 && onScreen.x <= c.screen.x && onScreen.y >= 0 &&
                        onScreen.y <= c.screen.y)
                << onScreen.x << ", " << onScreen.y;
        }
    }
}

// The arrow beside the mark, and its tip, lead the eye from the mark to where the wave appears.
TEST_F(Hud, TheWaveWarningsArrowPointsAtTheSpawnPointOnTheScreen) {
    Engine::Camera::SetScreenSize({1080, 1920});
    auto& warning = *f.scene.FindObjectOfType<Visual::WaveWarningView>();
    Engine::Camera& camera = *Engine::Camera::Main();
    const glm::vec3 level = f.dispatcher.CurrentLevel()->transform().Position();
    // Up the road, off to either side, and one far off the side of the field.
    for (glm::vec3 offset :
         {glm::vec3(0, 0, 60), glm::vec3(-25, 0, 45), glm::vec3(30, 0, 35), glm::vec3(40, 0, 15)}) {
        glm::vec3 spawn = level + offset;
        f.scene.FindObjectOfType<Core::EnemySpawner>()->OnWaveWarning.Raise(spawn);
        f.rt.StepSeconds(0.6f);                             // popped in
        Engine::GameObject* arrow = f.scene.Find("Arrow");  // found while the mark shows
        ASSERT_NE(arrow, nullptr);
        glm::vec2 target(camera.WorldToScreenPoint(spawn));
        glm::vec2 mark(warning.ExclamationMark->GetComponent<Engine::UiRect>()->WorldPosition());
        glm::vec2 towards = glm::normalize(target - mark);
        glm::vec2 placed(arrow->GetComponent<Engine::UiRect>()->WorldPosition());
        glm::vec2 tip(arrow->GetTransform().Rotation() * glm::vec3(0, 1, 0));  // the art's up
        EXPECT_GT(glm::dot(glm::normalize(placed - mark), towards), 0.99f)
            << "arrow beside the mark, wave at " << offset.x << ", " << offset.z;
        EXPECT_GT(glm::dot(glm::normalize(tip), towards), 0.99f)
            << "arrow's tip, wave at " << offset.x << ", " << offset.z;
    }
}

TEST_F(Hud, TheWaveWarningNeverCoversTheEnergyPanelTheHintOrTheButtons) {
    auto& warning = *f.scene.FindObjectOfType<Visual::WaveWarningView>();
    Engine::Camera::SetScreenSize({1080, 1920});
    view->HintTween->gameObject().SetActive(true);  // the hint is laid out while it shows
    auto boxOf = [&](const char* name) {
        Engine::GameObject* object = f.scene.Find(name);
        EXPECT_NE(object, nullptr) << name;
        auto corners = object->GetComponent<Engine::UiRect>()->WorldCorners();
        return Engine::UiBox{glm::vec2(corners[0]), glm::vec2(corners[2])};
    };
    const Engine::UiBox kept[] = {boxOf("Energy"), boxOf("EnergyHint"), boxOf("UnitSelectionBar"),
                                  boxOf("LevelCounter")};
    auto& mark = *warning.ExclamationMark->GetComponent<Engine::UiRect>();
    const float reach = warning.MarkReach;
    ASSERT_GE(reach, 150.0f);  // the arrow turns round the mark at this distance
    for (glm::vec3 screen :
         {glm::vec3(540, 5000, 10), glm::vec3(-5000, 5000, 10), glm::vec3(5000, 1700, 10),
          glm::vec3(200, -5000, 10), glm::vec3(5000, -5000, 10), glm::vec3(540, 960, 10)}) {
        warning.SetIndicatorPosition(mark, screen);
        glm::vec2 c(mark.WorldPosition());
        Engine::UiBox markBox{c - glm::vec2(reach), c + glm::vec2(reach)};
        EXPECT_GE(markBox.min.x, 0.0f);
        EXPECT_LE(markBox.max.x, 1080.0f);
        EXPECT_GE(markBox.min.y, 0.0f);
        EXPECT_LE(markBox.max.y, 1920.0f);
        for (const Engine::UiBox& box : kept) {
            bool overlaps = markBox.min.x < box.max.x && box.min.x < markBox.max.x &&
                            markBox.min.y < box.max.y && box.min.y < markBox.max.y;
            EXPECT_FALSE(overlaps) << "mark at " << c.x << ", " << c.y << " over the box from "
                                   << box.min.x << ", " << box.min.y;
        }
    }
}

// No level runs here, so the spawner's own announcements stay out of the way.
TEST(WaveWarning, TheMarkPopsForTheWaveIntervalAndALaterWarningKeepsIt) {
    Testing::BattleSceneFixture f;
    auto& warning = *f.scene.FindObjectOfType<Visual::WaveWarningView>();
    auto& enemies = *f.scene.FindObjectOfType<Core::EnemySpawner>();
    const Korvane::EnemySpawnerConfig* original = enemies.Config;
    Korvane::EnemySpawnerConfig config = *original;
    config.WaveInterval = 5.0f;
    enemies.Init(config);
    Engine::GameObject& mark = warning.ExclamationMark->gameObject();
    enemies.OnWaveWarning.Raise({0, 0, 30});
    EXPECT_TRUE(mark.ActiveSelf());
    f.rt.StepSeconds(0.55f);
    EXPECT_NEAR(mark.GetTransform().LocalScale().x, 1.0f, 1e-3f);
    f.rt.StepSeconds(3.9f);
    EXPECT_NEAR(mark.GetTransform().LocalScale().x, 1.0f, 1e-3f);  // held until 4.5 s
    f.rt.StepSeconds(0.3f);
    EXPECT_TRUE(mark.ActiveSelf());  // shrinking
    f.rt.StepSeconds(0.3f);
    EXPECT_FALSE(mark.ActiveSelf());

    // The next announcement lands as the previous animation ends: the newer one stays up.
    enemies.OnWaveWarning.Raise({0, 0, 30});
    f.rt.StepSeconds(4.95f);
    enemies.OnWaveWarning.Raise({0, 0, 30});
    f.rt.StepSeconds(0.2f);
    EXPECT_TRUE(mark.ActiveSelf());
    enemies.Init(*original);
}

// The guided level's hint reads across the top of the field, below the energy panel.
TEST(WaveWarning, TheMarkStaysBelowTheGuidedLevelsHintWhileItShowsAndMovesDownWhenItAppears) {
    Testing::BattleSceneFixture f{true};
    Engine::Camera::SetScreenSize({1080, 1920});
    auto& tutorial = *f.scene.FindObjectOfType<Core::Tutorial>();
    auto& warning = *f.scene.FindObjectOfType<Visual::WaveWarningView>();
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    f.rt.StepSeconds(1.2f);
    f.Tap(f.ScreenOf(*f.bar.Views[0]));  // the barricade: its placement step shows the hint
    ASSERT_TRUE(tutorial.SpawnHint->IsVisible());
    auto corners = tutorial.SpawnHint->Rect()->WorldCorners();
    const Engine::UiBox hint{glm::vec2(corners[0]), glm::vec2(corners[2])};
    auto& mark = *warning.ExclamationMark->GetComponent<Engine::UiRect>();
    const float reach = warning.MarkReach;
    auto overHint = [&] {
        glm::vec2 c(mark.WorldPosition());
        return c.x - reach < hint.max.x && hint.min.x < c.x + reach && c.y - reach < hint.max.y &&
               hint.min.y < c.y + reach;
    };
    // Waves coming from anywhere above: the mark never covers the hint, and stays on screen.
    for (glm::vec3 screen : {glm::vec3(540, 5000, 10), glm::vec3(-5000, 5000, 10),
                             glm::vec3(5000, 1700, 10), glm::vec3(540, 1400, 10)}) {
        warning.SetIndicatorPosition(mark, screen);
        EXPECT_FALSE(overHint()) << "wave at " << screen.x << ", " << screen.y;
        EXPECT_GE(mark.WorldPosition().y - reach, 0.0f);
    }

    // Without the hint the mark may stand where the hint was; a hint appearing under a mark
    // already up pushes it down by the next frame, its arrow turned again.
    tutorial.SpawnHint->SetEnabled(false);
    glm::vec3 far = f.dispatcher.CurrentLevel()->transform().Position() + glm::vec3(0, 0, 60);
    f.scene.FindObjectOfType<Core::EnemySpawner>()->OnWaveWarning.Raise(far);
    ASSERT_TRUE(warning.ExclamationMark->gameObject().ActiveSelf());
    EXPECT_TRUE(overHint()) << "a wave far up the road puts the mark at the top";
    tutorial.SpawnHint->SetEnabled(true);
    f.rt.Step();
    EXPECT_FALSE(overHint());
    EXPECT_TRUE(warning.ExclamationMark->gameObject().ActiveSelf());
}

TEST(WaveWarning, ABlinkingImageResumesItsCycleWhenEnabledAgain) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    Engine::GameObject& object = scene.CreateGameObject("Blink");
    object.SetActive(false);
    auto& image = object.AddComponent<Engine::Image>();
    image.SetColor({1, 1, 1, 1});
    auto& blink = object.AddComponent<Visual::WaveWarningIndicatorView>();
    blink.Duration = 1.0f;
    blink.TargetColor = {1, 0, 0, 1};
    object.SetActive(true);
    rt.Step(31, 1.0f / 60.0f);  // half way to red
    float green = image.Color().y;
    EXPECT_GT(green, 0.1f);
    EXPECT_LT(green, 0.9f);
    object.SetActive(false);
    rt.Step(120);
    EXPECT_FLOAT_EQ(image.Color().y, green);  // paused
    object.SetActive(true);
    rt.Step(31);
    EXPECT_NEAR(image.Color().y, 0.0f, 0.02f);  // carried on to red instead of restarting
    rt.Step(115);
    EXPECT_NEAR(image.Color().y, 1.0f, 0.05f);  // held, then back: one cycle is three durations
}
