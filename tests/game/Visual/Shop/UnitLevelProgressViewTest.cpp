/*
 * Checks how a unit's level turns into lit pips, skin labels and a maximum mark, then how a newly
 * lit pip is animated. It runs on a bare runtime with no catalogue: a config is filled with
 * hand-made data and passed to UpdateView. Activating the view's object creates the pips from the
 * image template, so the template has to be set first.
 */
#include "game/Visual/Shop/UnitLevelProgressView.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Units/UnitConfig.h"
#include "support/TestRuntime.h"

namespace Korvane::Visual {
namespace {

TEST(UnitLevelProgressView, PipsEmblemsAndMaxMarkAtEveryLevel) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    Engine::GameObject& pip = scene.CreateTemplate("Pip");
    pip.AddComponent<Engine::UiRect>();
    auto& pipImage = pip.AddComponent<Engine::Image>("");
    Engine::GameObject& object = scene.CreateGameObject("Progress");
    object.SetActive(false);
    auto& view = object.AddComponent<UnitLevelProgressView>();
    view.ImageTemplate = &pipImage;
    view.PassedIcon = "on";
    view.NotPassedIcon = "off";
    view.MaxBox = &object.CreateChild("Max").AddComponent<Engine::TextLabel>("MAX");
    view.LeftEmbleme = &object.CreateChild("Left").AddComponent<Engine::TextLabel>("S{0}");
    view.RightEmbleme = &object.CreateChild("Right").AddComponent<Engine::TextLabel>("S{0}");
    Core::UnitConfig config(Core::UnitConfig::Settings{});
    config.Init(Core::UnitData(1, true));
    view.UpdateView(config);  // before the pips exist: caught up when the view first runs
    object.SetActive(true);
    ASSERT_TRUE(view.IsInitialized());
    EXPECT_EQ(view.Pips()[0]->Sprite(), "on");

    struct Row {
        int level, filled;
        const char *left, *right;
    };
    // Each skin takes three levels: lit pips are the level modulo 3, and the left label is one
    // more than the level divided by 3. Level 5 gives 5 % 3 = 2 pips and 1 + 5 / 3 = 2, so S2 and
    // S3.
    const Row rows[] = {{1, 1, "S1", "S2"}, {2, 2, "S1", "S2"}, {3, 0, "S2", "S3"},
                        {4, 1, "S2", "S3"}, {5, 2, "S2", "S3"}, {6, 0, "S3", "S4"},
                        {7, 1, "S3", "S4"}, {8, 2, "S3", "S4"}};
    for (const Row& row : rows) {
        // Fresh data with the level set directly, so a row does not depend on increments made by
        // earlier rows.
        Core::UnitData data(1, true);
        data.Level = row.level;
        config.Init(data);
        view.UpdateView(config);
        for (int i = 0; i < UnitLevelProgressView::PIP_COUNT; ++i) {
            const Engine::Image& image = *view.Pips()[static_cast<std::size_t>(i)];
            EXPECT_TRUE(image.Owner().ActiveSelf()) << row.level;
            EXPECT_EQ(image.Sprite(), i < row.filled ? "on" : "off") << row.level << " pip " << i;
        }
        EXPECT_FALSE(view.MaxBox->Owner().ActiveSelf()) << row.level;
        EXPECT_EQ(view.LeftEmbleme->Text(), row.left) << row.level;
        EXPECT_EQ(view.RightEmbleme->Text(), row.right) << row.level;
    }
    // Level 9 is the first with skin 4, the last one. Level 12 checks that anything beyond looks
    // the same: no pips, the mark shown and S4 on both sides.
    for (int level : {9, 12}) {
        Core::UnitData data(1, true);
        data.Level = level;
        config.Init(data);
        view.UpdateView(config);
        for (const auto& image : view.Pips())
            EXPECT_FALSE(image->Owner().ActiveSelf()) << level;
        EXPECT_TRUE(view.MaxBox->Owner().ActiveSelf()) << level;
        EXPECT_EQ(view.LeftEmbleme->Text(), "S4");
        EXPECT_EQ(view.RightEmbleme->Text(), "S4");
    }
}

TEST(UnitLevelProgressView, AChangedPipPopsFromNothing) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    Engine::GameObject& pip = scene.CreateTemplate("Pip");
    pip.AddComponent<Engine::UiRect>();
    // The template already shows "off", so at level 1 the first pip changes its sprite and the
    // second does not.
    auto& pipImage = pip.AddComponent<Engine::Image>("off");
    Engine::GameObject& object = scene.CreateGameObject("Progress");
    object.SetActive(false);
    // The mark and both labels are left unset in this test, so the view has to update without
    // them.
    auto& view = object.AddComponent<UnitLevelProgressView>();
    view.ImageTemplate = &pipImage;
    view.PassedIcon = "on";
    view.NotPassedIcon = "off";
    // The pips must exist before UpdateView here, so that the change happens on a running view.
    object.SetActive(true);
    Core::UnitConfig config(Core::UnitConfig::Settings{});
    config.Init(Core::UnitData(1, true));
    view.UpdateView(config);
    Engine::Transform& changed = view.Pips()[0]->Owner().GetTransform();
    Engine::Transform& same = view.Pips()[1]->Owner().GetTransform();
    // Read before any frame has run: the scale drops to zero at the moment of the update, and only
    // the pip that changed is touched.
    EXPECT_EQ(changed.LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(same.LocalScale(), glm::vec3(1.0f));
    // Long enough for the pop to finish; the small tolerance allows for rounding in the animated
    // scale.
    rt.StepSeconds(0.6f);
    EXPECT_NEAR(changed.LocalScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Korvane::Visual
