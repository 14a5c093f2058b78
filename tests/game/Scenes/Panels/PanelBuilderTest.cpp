#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Energy/PlayerEnergyKillReward.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Visual/BattleMenus.h"
#include "support/TestRuntime.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;
using namespace Korvane::Scenes::Panels;

namespace {

// Screen points all over a portrait screen: the corners, the edges' middles and the centre.
std::vector<glm::vec2> ScreenPoints() {
    glm::vec2 size = Engine::UiSystem::Current().ScreenSize();
    std::vector<glm::vec2> points;
    for (float x : {1.0f, size.x / 2, size.x - 1})
        for (float y : {1.0f, size.y / 2, size.y - 1})
            points.push_back({x, y});
    return points;
}

int PointsOverInterface() {
    int hits = 0;
    for (glm::vec2 p : ScreenPoints())
        hits += Engine::UiSystem::Current().IsPointerOverInterface(p);
    return hits;
}

}  // namespace

// A full-screen panel catches every tap while it is up and none once hidden; its button works
// once the panel has faded in.
TEST(PanelBuilder, AFullScreenPanelCatchesTapsAllOverTheScreenOnlyWhileShown) {
    Testing::TestRuntime rt;
    std::optional<Panel> built;
    int clicks = 0;
    rt.Load([&](Engine::Scene& scene) {
        scene.CreateGameObject("Sound").AddComponent<Audio::SoundManager>();
        Engine::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<Engine::Canvas>().SetReferenceResolution(
            {REFERENCE_WIDTH, REFERENCE_HEIGHT});
        PanelOptions clear;
        clear.backdrop = glm::vec4(0.0f);  // invisible, and still a tap catcher
        built.emplace(FullScreenPanel(canvas, "Panel", clear));
        Engine::GameObject& card = Card(built->content, "Card", {0, 0}, {600, 400});
        WideButton(card, "OkButton", {0, 0}, "OK").OnClick.AddPersistentListener([&] { ++clicks; });
    });
    Panel* panel = &*built;
    rt.Step();
    EXPECT_EQ(PointsOverInterface(), 0);

    panel->dispatcher.Show();
    rt.Step(30);  // faded and popped in
    EXPECT_EQ(PointsOverInterface(), 9);
    glm::vec2 centre = Engine::UiSystem::Current().ScreenSize() / 2.0f;
    EXPECT_NE(Engine::UiSystem::Current().RouteTap(centre), nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Engine::UiSystem::Current().RouteTap({2, 2}), nullptr);  // backdrop: caught, no click
    EXPECT_EQ(clicks, 1);

    panel->dispatcher.Hide();
    rt.Step(30);
    EXPECT_FALSE(panel->content.ActiveSelf());
    EXPECT_TRUE(panel->root.ActiveSelf());  // the root's components keep listening
    EXPECT_EQ(PointsOverInterface(), 0);
}

// While a level runs, a finger on the field behind an open panel places nothing; the same touch
// with the panel gone places a unit.
TEST(PanelBuilder, ATapOnAnOpenPanelNeverReachesTheField) {
    Testing::BattleSceneFixture f;
    auto& menus = *f.scene.FindObjectOfType<Visual::BattleMenus>();
    menus.StartLevel();
    f.rt.Step(30);
    const glm::vec2 field = f.ScreenOf(glm::vec3(0.0f, 0.0f, 11.0f));
    for (const char* name : {"MainMenu", "VictoryPanel", "DefeatPanel"}) {
        SCOPED_TRACE(name);
        auto* panel = f.scene.Find(name)->GetComponent<TweenAnimationsDispatcher>();
        ASSERT_NE(panel, nullptr);
        panel->Show();
        f.rt.Step(30);
        f.Tap(field);
        EXPECT_EQ(f.PlayerUnits(), 0);
        panel->Hide();
        f.rt.Step(30);
    }
    f.Tap(field);
    EXPECT_GT(f.PlayerUnits(), 0);
}

TEST(PanelBuilder, ContrastRatioFollowsTheLuminanceOfBothColours) {
    const glm::vec4 white(1.0f), black(0, 0, 0, 1), grey(0.5f, 0.5f, 0.5f, 1);
    EXPECT_NEAR(ContrastRatio(white, black), 21.0f, 0.01f);
    EXPECT_NEAR(ContrastRatio(black, white), 21.0f, 0.01f);
    EXPECT_NEAR(ContrastRatio(grey, grey), 1.0f, 1e-4f);
    EXPECT_NEAR(ContrastRatio(white, grey), 3.98f, 0.02f);  // mid grey is too light for white
}

// Text over the battlefield (snow, roads, grass) reads through an outline of its own: the card
// costs, the level number, the energy reward and the labels of Start and Continue.
TEST(PanelBuilder, TextOnTheFieldIsOutlinedWithEnoughContrast) {
    Testing::BattleSceneFixture f;
    std::vector<std::pair<std::string, const Engine::TextLabel*>> labels;
    Engine::GameObject& canvas = *f.scene.Find("Canvas");
    labels.emplace_back("Start",
                        &ButtonLabel(*f.scene.Find("StartButton")->GetComponent<Engine::Button>()));
    labels.emplace_back("Continue",
                        &ButtonLabel(WideButton(canvas, "ContinueButton", {0, 0}, "Continue")));
    labels.emplace_back("energy reward",
                        f.scene.FindObjectOfType<Core::PlayerEnergyKillReward>()
                            ->EnergyReceiveView->GetComponent<Engine::TextLabel>());
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    f.rt.Step(30);  // the in-game menu is up
    for (const auto& button : f.scene.FindObjectOfType<Core::UnitGroupSelectView>()->Views)
        labels.emplace_back("card cost", button->CostTextBox.Get());
    labels.emplace_back("level counter",
                        f.scene.Find("LevelCounter")->GetComponent<Engine::TextLabel>());
    for (const auto& [what, label] : labels) {
        ASSERT_NE(label, nullptr) << what;
        EXPECT_GT(label->OutlineWidth(), 2.0f) << what;
        std::vector<glm::vec4> colours{label->Color()};
        if (label->GradientEnabled()) colours = {label->GradientTop(), label->GradientBottom()};
        for (glm::vec4 colour : colours)
            EXPECT_GE(ContrastRatio(colour, label->OutlineColor()), MIN_TEXT_CONTRAST) << what;
    }
}

// Text on a plain card (popups, offers, notes) reads against the card itself unless it carries
// an outline of its own: no white amount on a white card.
TEST(PanelBuilder, TextOnACardContrastsWithTheCard) {
    Testing::BattleSceneFixture f;
    int checked = 0;
    for (const Engine::TextLabel* label : f.scene.FindObjectsOfType<Engine::TextLabel>(true)) {
        if (label->OutlineWidth() > 0.0f) continue;
        const Engine::Image* back = nullptr;
        for (const Engine::GameObject* o = &label->gameObject(); o && !back; o = o->Parent())
            if (const auto* image = o->GetComponent<Engine::Image>();
                image && !image->Sprite().empty())
                back = image;
        if (!back || back->Sprite() != "panel_rounded") continue;
        ++checked;
        std::vector<glm::vec4> colours{label->Color()};
        if (label->GradientEnabled()) colours = {label->GradientTop(), label->GradientBottom()};
        for (glm::vec4 colour : colours)
            EXPECT_GE(ContrastRatio(colour, back->Color()), MIN_TEXT_CONTRAST)
                << label->gameObject().Name() << " on " << back->gameObject().Name() << " of "
                << (back->gameObject().Parent() ? back->gameObject().Parent()->Name() : "");
    }
    EXPECT_GT(checked, 5);  // the cards' texts were found
}
