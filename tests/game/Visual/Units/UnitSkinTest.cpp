// Skins: the model matching the catalogue level survives with its weapon in hand, a level-up
// between battles changes the next unit's look, dressed figures keep one random piece on its
// bone, and the battle's real templates come out posed and animated.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Visual/Units/StickmanRandomSkin.h"
#include "game/Visual/Units/StickmanSkin.h"
#include "game/Visual/Units/UnitSkin.h"
#include "support/BattleFixture.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

namespace {

using namespace Korvane;
using Core::Team;
using Core::UnitBehaviour;

// Children already marked for destruction are skipped, so the result does not depend on when the
// scene really removes them.
std::vector<std::string> ChildNames(const Engine::GameObject& o) {
    std::vector<std::string> names;
    for (const auto& c : o.Children())
        if (!c->IsDestroyRequested()) names.push_back(c->Name());
    return names;
}

// The constructor body adds to the template itself, so units spawned later bring all four models
// with them. The data members are declared in the order they depend on each other: b makes stats,
// and both make unit, before the body runs.
class Skins : public ::testing::Test {
protected:
    Skins() {
        // Four models, each with a weapon beside its hand, put in the hand when it is chosen.
        for (int level = 1; level <= 4; ++level) {
            Engine::GameObject& skin = unit.Owner().CreateChild("Skin" + std::to_string(level));
            Engine::GameObject& hand = skin.CreateChild("Hand");
            hand.GetTransform().SetLocalPosition({0.4f, 1.0f, 0});
            Engine::GameObject& weapon = skin.CreateChild("Weapon");
            // The weapon sits 0.3 in front of the hand, so moving it into the hand while keeping
            // its place can be told apart from snapping it to the hand.
            weapon.GetTransform().SetLocalPosition({0.4f, 1.0f, 0.3f});
            auto& s = skin.AddComponent<Visual::UnitSkin>();
            // These references point at objects inside the template. The test looks for the weapon
            // under the spawned unit's own hand, so a copy has to refer to its own objects.
            s.UnitBehaviour = &unit;
            s.Level = level;
            s.Weapon = &weapon;
            s.WeaponRoot = &hand;
        }
    }
    // The template's configuration, which also decides the look of units spawned after a change to
    // it.
    Core::UnitConfig& Config() { return *unit.Config; }

    Testing::BattleFixture b;
    Core::UnitBattleStatsConfig& stats = b.Stats();
    Core::MeleePlayer& unit = b.Template<Core::MeleePlayer>("Soldier", stats);
};

TEST_F(Skins, OnlyTheModelOfTheSkinLevelStaysWithItsWeaponInHand) {
    // Starts from level 1, so the three increments below arrive at level 4.
    Config().Init({1, true});
    for (int i = 0; i < 3; ++i)
        Config().IncrementLevel();  // level 4: skin level 2
    ASSERT_EQ(Config().GetSkinLevel(), 2);
    UnitBehaviour& soldier = b.Spawn(unit, {5, 0, 2}, Team::Player);
    b.Step();
    EXPECT_EQ(ChildNames(soldier.Owner()), std::vector<std::string>{"Skin2"});
    Engine::GameObject* weapon = soldier.Owner().FindChild("Skin2/Hand/Weapon");
    ASSERT_NE(weapon, nullptr) << "the weapon went into the hand";
    // The unit stands at (5, 0, 2) and the weapon at (0.4, 1.0, 0.3) within it, which gives (5.4,
    // 1.0, 2.3). A weapon snapped to the hand would be at z 2.0.
    EXPECT_NEAR(glm::distance(weapon->GetTransform().Position(), glm::vec3(5.4f, 1.0f, 2.3f)), 0.0f,
                1e-5f)
        << "where it was in the world";

    // Levelled up in the shop between battles: the next unit placed wears skin 3.
    Config().IncrementLevel();
    Config().IncrementLevel();
    UnitBehaviour& later = b.Spawn(unit, {0, 0, 0}, Team::Player);
    b.Step();
    EXPECT_EQ(ChildNames(later.Owner()), std::vector<std::string>{"Skin3"});
    EXPECT_EQ(ChildNames(soldier.Owner()), std::vector<std::string>{"Skin2"})
        << "a unit on the field keeps its look";
}

TEST(StickmanSkins, APieceAttachesToItsBoneAndOneRandomPieceIsKept) {
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    // A fixed seed makes the twelve picks repeatable. With even, unseeded picks, about one run in
    // forty would miss a hat and fail the last check.
    Engine::Random::Seed(5);
    Engine::GameObject& templ = scene.CreateTemplate("Figure");
    Engine::GameObject& head = templ.CreateChild("Head");
    head.GetTransform().SetLocalPosition({0, 1.6f, 0});
    // An attached piece first among its siblings: those after it still come to life.
    Engine::GameObject& mask = templ.CreateChild("Mask");
    mask.GetTransform().SetLocalPosition({0, 1.6f, 0.2f});
    auto& maskSkin = mask.AddComponent<Visual::StickmanSkin>();
    maskSkin.Bone = &head;
    // The mask goes to its bone by itself as the figure is instantiated; the hats leave this unset
    // and wait for the dresser's pick.
    maskSkin.Attach = true;
    auto& dresser = templ.AddComponent<Visual::StickmanRandomSkin>();
    for (const char* hat : {"Cap", "Beanie", "Hood"}) {
        Engine::GameObject& piece = templ.CreateChild(hat);
        piece.GetTransform().SetLocalPosition({0, 2.0f, 0});
        auto& skin = piece.AddComponent<Visual::StickmanSkin>();
        skin.Bone = &head;
        // The mask is not listed here, so it takes no part in the draw and stays on along with the
        // chosen hat.
        dresser.Skins.emplace_back(&skin);
    }
    std::map<std::string, int> worn;
    for (int i = 0; i < 12; ++i) {
        // Figures are spread along x, so the world y and z expected below are the same for all
        // twelve.
        Engine::GameObject& figure =
            Engine::Instantiate(templ, glm::vec3(3.0f * i, 0, 0), glm::quat(1, 0, 0, 0));
        Engine::GameObject& onHead = *figure.FindChild("Head");
        ASSERT_NE(onHead.FindChild("Mask"), nullptr);
        EXPECT_NEAR(onHead.FindChild("Mask")->GetTransform().Position().z, 0.2f, 1e-5f);
        // The mask leaves the figure's child list during Instantiate. A plain index loop over that
        // list would then step over Cap, which moves into the mask's place.
        for (const char* hat : {"Cap", "Beanie", "Hood"})
            EXPECT_TRUE(figure.FindChild(hat)->ActiveInHierarchy()) << "awake before the pick";
        rt.Step();
        std::vector<std::string> pieces = ChildNames(onHead);
        // Stops the test here on a wrong count, because pieces[1] is read below.
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0], "Mask");
        worn[pieces[1]]++;
        EXPECT_EQ(ChildNames(figure), std::vector<std::string>{"Head"}) << "the others are gone";
        // The hat keeps its world height of 2.0 although its new parent, the head, is at 1.6; its
        // local height becomes 0.4.
        EXPECT_NEAR(onHead.FindChild(pieces[1])->GetTransform().Position().y, 2.0f, 1e-5f);
    }
    EXPECT_EQ(worn.size(), 3u) << "each hat comes up among twelve figures";
}

TEST(BattleTemplates, AUnitComesOutInItsSkinAnimatedAndArmed) {
    Testing::BattleSceneFixture f;
    Core::UnitConfig& config = *GameAssets::Shared().Units->FindByTemplate("Melee_1");
    const Core::UnitData saved = config.Data();  // the shared catalogue outlives this test
    // Climbs until the skin level is reached, so the test need not know which unit levels change
    // the skin.
    while (config.GetSkinLevel() < 3)
        config.IncrementLevel();
    // The skin follows the catalogue's level, not the level argument passed here, which is 1 while
    // Skin3 is expected.
    UnitBehaviour& unit = f.factory.Create(*config.Template(), {0, 0, 6}, Team::Player, 1, 0);
    f.rt.Step();
    EXPECT_EQ(unit.Owner().FindChild("Skin1"), nullptr);
    Engine::GameObject* skin = unit.Owner().FindChild("Skin3");
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin->FindChild("Look/RightArm/Grip/Weapon"), nullptr) << "the weapon in the hand";
    Engine::GameObject* arm = skin->FindChild("Look/RightArm");
    // Sampled after the first frame, so the comparison below measures movement while the clip
    // plays and not the step into its first pose.
    const glm::quat rest = arm->GetTransform().LocalRotation();
    f.rt.Step(30);
    // The product is the turn from the sampled pose to the present one: a still arm gives an angle
    // near 0, and the limit of 0.01 radian is a little over half a degree.
    EXPECT_GT(glm::angle(arm->GetTransform().LocalRotation() * glm::inverse(rest)), 0.01f)
        << "the idle clip moves the arm";
    EXPECT_EQ(unit.GetComponent<Engine::Animator>()->CurrentStateName(), "Idle");
    config.Init(saved);
}

}  // namespace
