// Hit flashes, shots and bullets, impacts, the placement and death puffs, and the particle
// player started by an animation event.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Korvane/ParticleSystemPlayer.h"
#include "game/Visual/Units/Bullet.h"
#include "game/Visual/Units/Explosion.h"
#include "game/Visual/Units/UnitAttackEffect.h"
#include "game/Visual/Units/UnitShootVFX.h"
#include "game/Visual/Units/UnitSpawnerVFX.h"
#include "game/Visual/Units/UnitTakeDamageAnimation.h"
#include "support/BattleFixture.h"

namespace {

using namespace Korvane;
using Core::Team;
using Core::UnitBehaviour;

// The red channel carries the fade checks: 0.2 at rest and 1.0 in the flash, so a value between
// the two means the colour is on its way back.
const glm::vec4 CLOTH{0.2f, 0.4f, 0.9f, 1.0f};
const glm::vec4 FLASH{1.0f, 1.0f, 1.0f, 1.0f};

// Looks at root objects only and skips those already marked for destruction, which can stay in the
// list for a while after they are asked to go. Copies are searched for under the template's name
// plus "(Clone)".
int CountNamed(const Engine::Scene& scene, const std::string& name) {
    int n = 0;
    for (const auto& root : scene.RootObjects())
        n += root->Name() == name && !root->IsDestroyRequested();
    return n;
}

// Each test adds its parts to the soldier template before spawning, because a spawned unit is a
// copy of the template as it stands at that moment.
class UnitEffects : public ::testing::Test {
protected:
    Testing::BattleFixture b;
    Core::UnitBattleStatsConfig& stats = b.Stats();
    Core::MeleePlayer& soldier = b.Template<Core::MeleePlayer>("Soldier", stats);
    Core::MeleeEnemy& raider = b.Template<Core::MeleeEnemy>("Raider", stats);
};

TEST_F(UnitEffects, AHitFlashesForItsDurationRestartsOnASecondHitAndNeverSticks) {
    // One material goes to both copies. A flash that painted it directly would colour the second
    // unit too, and would leave this object changed.
    auto shared = std::make_shared<Engine::Material>(CLOTH);
    Engine::GameObject& body = soldier.Owner().CreateChild("Body");
    body.AddComponent<Engine::MeshRenderer>(Engine::MeshFactory::Shared(Engine::PrimitiveKind::Box),
                                            shared);
    auto& flash = body.AddComponent<Visual::UnitTakeDamageAnimation>();
    // Set to the template's unit, yet each spawned copy must answer to its own: otherwise damaging
    // the copy would show nothing.
    flash.Unit = &soldier;
    flash.OnHitColor = FLASH;
    flash.Duration = 0.4f;
    UnitBehaviour& unit = b.Spawn(soldier, {0, 0, 0}, Team::Player);
    UnitBehaviour& other = b.Spawn(soldier, {3, 0, 0}, Team::Player);
    b.Step();
    auto color = [](UnitBehaviour& u) {
        return u.Owner().FindChild("Body")->GetComponent<Engine::MeshRenderer>()->DrawColor();
    };
    auto shows = [&](UnitBehaviour& u, const glm::vec4& c) {
        return glm::distance(color(u), c) < 1e-5f;
    };

    // No frame is stepped before the checks, so the flash has to start inside the damage call
    // itself.
    unit.ApplyDamage(1.0f, false);
    EXPECT_TRUE(shows(unit, FLASH)) << "at once";
    EXPECT_TRUE(shows(other, CLOTH)) << "its own material: no other unit flashes";
    EXPECT_EQ(shared->Color(), CLOTH);
    b.Step(9);  // 0.15 s: still held
    EXPECT_TRUE(shows(unit, FLASH));
    // 18 frames are 0.3 s of the 0.4 s. Red must lie between 0.3 and 0.9: clearly fading, but not
    // done.
    b.Step(9);  // 0.3 s: fading back
    EXPECT_LT(color(unit).x, 0.9f);
    EXPECT_GT(color(unit).x, CLOTH.x + 0.1f);
    unit.ApplyDamage(1.0f, false);  // a second hit within the duration starts over
    EXPECT_TRUE(shows(unit, FLASH));
    // This is 30 frames, or 0.5 s, after the first hit, whose flash would be over by now. Full
    // colour therefore proves that the second hit restarted the timing.
    b.Step(12);  // 0.2 s after it: held again, not where the first fade had got to
    EXPECT_TRUE(shows(unit, FLASH));
    // 12 + 14 = 26 frames, about 0.43 s after the second hit and just past its 0.4 s.
    b.Step(14);  // past the second hit's duration
    EXPECT_TRUE(shows(unit, CLOTH));
    b.Step(30);
    EXPECT_TRUE(shows(unit, CLOTH)) << "the colour never sticks";
}

TEST_F(UnitEffects, BulletsLandAndGoEvenWhenAStepWouldCarryThemPast) {
    struct Case {
        const char* name;
        // Counts start-to-target distances per second, not units. Over 10 units, speed 4 moves 4 x
        // 10 / 60 = 0.67 units a frame and arrives after 15; speed 25 moves 4.17 and stands at
        // 12.5 after three.
        float speed;
        glm::vec3 start;
        glm::vec3 target;
        bool init;
        int framesToGo;  // at 60 frames a second
    };
    // 4 per second over 10 units: 15 steps land it exactly. 25 per second: the third step
    // ends 2.5 units beyond the target, far more than the rule's two steps (0.83 units), and
    // goes on from there. No target at all: the lifetime (3 s) removes it.
    const Case cases[] = {{"lands", 4.0f, {}, {0, 0, 10}, true, 15},
                          {"overshoots", 25.0f, {}, {0, 0, 10}, true, 3},
                          {"no target", 4.0f, {5, 0, 0}, {}, false, 180}};
    for (const Case& c : cases) {
        Engine::GameObject& templ = b.Scene().CreateTemplate(std::string("Bullet ") + c.name);
        templ.AddComponent<Visual::Bullet>().Speed = c.speed;
        Engine::GameObject& shot = Engine::Instantiate(templ, c.start, glm::quat(1, 0, 0, 0));
        if (c.init) shot.GetComponent<Visual::Bullet>()->Init(c.target);
        // The reference turns false once the object is destroyed, so it can still be asked
        // afterwards, when the plain reference would dangle.
        Engine::Ref<Engine::GameObject> ref = &shot;
        // Checked one frame before the expected end and one frame after it, which pins the removal
        // without depending on the order of updates within a frame.
        b.Step(c.framesToGo - 1);
        ASSERT_TRUE(ref) << c.name << " is gone too soon";
        if (c.init) {
            EXPECT_LT(ref->GetTransform().Position().z, c.target.z) << c.name << " is on its way";
        }
        b.Step(2);
        EXPECT_FALSE(ref) << c.name << " is still there";
    }
}

TEST_F(UnitEffects, AnAttackShootsFromTheShotPointAtTheTarget) {
    Engine::GameObject& templ = b.Scene().CreateTemplate("Impact");
    templ.AddComponent<Visual::Explosion>();
    Engine::GameObject& muzzle = soldier.Owner().CreateChild("Muzzle");
    muzzle.GetTransform().SetLocalPosition({0, 1, 0.5f});
    auto& shoot = muzzle.AddComponent<Visual::UnitShootVFX>();
    shoot.Unit = &soldier;
    shoot.Effect = templ.GetComponent<Visual::Explosion>();
    shoot.TargetOffset = {0, 1, 0};
    UnitBehaviour& unit = b.Spawn(soldier, {0, 0, 0}, Team::Player);
    UnitBehaviour& foe = b.Spawn(raider, {1, 0, 0}, Team::Enemy);
    // Its own position as the goal keeps the foe from walking off towards something else.
    foe.SetFinalDestination({1, 0, 0});
    b.Step();
    // The target is set by hand, so the shot does not depend on the unit having found the foe by
    // itself.
    unit.TargetEnemy = &foe;
    ASSERT_TRUE(unit.TryAttack());
    ASSERT_EQ(CountNamed(b.Scene(), "Impact(Clone)"), 1);
    Engine::GameObject* made = nullptr;
    for (const auto& root : b.Scene().RootObjects())
        if (root->Name() == "Impact(Clone)") made = root.get();
    // Nothing has moved since the attack, so exact equality holds. The effect stands at the foe
    // plus the offset, not at the muzzle it was fired from.
    EXPECT_EQ(made->GetTransform().Position(), foe.Position() + glm::vec3(0, 1, 0));
    // 178 frames, then 4 more: the two counts lie on either side of 180 frames, which is 3 s.
    b.Step(60 * 3 - 2);
    EXPECT_EQ(CountNamed(b.Scene(), "Impact(Clone)"), 1);
    b.Step(4);
    EXPECT_EQ(CountNamed(b.Scene(), "Impact(Clone)"), 0) << "an impact goes after 3 s";
}

// Notes where it was made.
class MarkedShot : public Visual::UnitAttackEffect {
public:
    glm::vec3 start{0.0f};
    // Keeps the position at the moment of the call and ignores the target, so later movement
    // cannot blur where the shot began.
    void Init(const glm::vec3&) override { start = transform().Position(); }
};

TEST_F(UnitEffects, InFramesNobodyDrawsAShotStillStartsWhereTheAnimatedWeaponIs) {
    Engine::GameObject& templ = b.Scene().CreateTemplate("Shot");
    templ.AddComponent<MarkedShot>();
    // The clip finds this object by its name, "Arm", and the muzzle is carried along as its child.
    Engine::GameObject& arm = soldier.Owner().CreateChild("Arm");
    Engine::GameObject& muzzle = arm.CreateChild("Muzzle");
    muzzle.GetTransform().SetLocalPosition({0, 1, 0.5f});
    auto& shoot = muzzle.AddComponent<Visual::UnitShootVFX>();
    shoot.Unit = &soldier;
    shoot.Effect = templ.GetComponent<MarkedShot>();
    auto raise = std::make_shared<Engine::AnimationClip>("Raise", 1.0f, false);
    // Linear keys make the height easy to predict: 2 units in 1 s is 1 unit after the 30 frames
    // stepped below.
    raise->Move("Arm", {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}}, Engine::KeyInterpolation::Linear);
    Engine::AnimatorControllerBuilder controller("Raise");
    controller.State("Raise", raise);
    soldier.Owner().AddComponent<Engine::Animator>(controller.Build());
    UnitBehaviour& unit = b.Spawn(soldier, {0, 0, 0}, Team::Player);
    UnitBehaviour& foe = b.Spawn(raider, {30, 0, 0}, Team::Enemy);  // too far to fight
    foe.SetFinalDestination({30, 0, 0});
    // With drawing off, the weapon's pose may matter to nobody but the shot. An arm left unposed
    // would put the start at height 1 instead of 2.
    b.rt.runtime.SetFramesDrawn(false);
    b.Step(30);  // half a second: the arm is 1 up
    unit.TargetEnemy = &foe;
    ASSERT_TRUE(unit.TryAttack());
    const MarkedShot* shot = nullptr;
    for (const auto& root : b.Scene().RootObjects())
        if (root->Name() == "Shot(Clone)") shot = root->GetComponent<MarkedShot>();
    ASSERT_NE(shot, nullptr);
    // Muzzle height 1 plus arm height 1 gives 2. The point is taken through the unit's transform
    // because the unit may have turned since it was spawned.
    const glm::vec3 expected = unit.Owner().GetTransform().TransformPoint({0, 2, 0.5f});
    EXPECT_NEAR(glm::distance(shot->start, expected), 0.0f, 1e-4f);
}

TEST_F(UnitEffects, PuffsMarkPlacementsDeathsOfBothTeamsBombKillsAndLevelStartClears) {
    Engine::GameObject& spawnerObject = b.Scene().CreateGameObject("Spawner");
    auto& spawner = spawnerObject.AddComponent<Core::PlayerUnitSpawner>();
    Engine::GameObject& puff = b.Scene().CreateTemplate("Puff");
    Engine::GameObject& vfxObject = b.Scene().CreateGameObject("VFX");
    vfxObject.SetActive(false);  // wired before it subscribes
    auto& vfx = vfxObject.AddComponent<Visual::UnitSpawnerVFX>();
    vfx.UnitSpawner = &spawner;
    vfx.Effect = &puff;
    vfx.Offset = {0, 0.5f, 0};
    vfxObject.SetActive(true);

    UnitBehaviour& placed = b.Spawn(soldier, {1, 0, 0}, Team::Player);
    // Raised by hand: the fixture's Spawn does not go through the spawner, as the count of exactly
    // one puff shows.
    spawner.OnSpawned.Raise(placed);
    EXPECT_EQ(CountNamed(b.Scene(), "Puff(Clone)"), 1);
    for (const auto& root : b.Scene().RootObjects())
        if (root->Name() == "Puff(Clone)") {
            EXPECT_EQ(root->GetTransform().Position(), glm::vec3(1, 0.5f, 0));
        }
    UnitBehaviour& foe = b.Spawn(raider, {4, 0, 0}, Team::Enemy);
    b.Step();
    foe.ApplyDamage(1000.0f, false);
    EXPECT_EQ(CountNamed(b.Scene(), "Puff(Clone)"), 2) << "an enemy's death";
    // Spawns soldier, raider, soldier. The cast gives both branches of the conditional one common
    // type, without which the two unit classes would not fit together.
    for (int i = 0; i < 3; ++i)
        b.Spawn(i % 2 ? static_cast<UnitBehaviour&>(raider) : soldier, {-4.0f - 2 * i, 0, 0},
                i % 2 ? Team::Enemy : Team::Player);
    b.Step();
    b.factory->KillAllUnits();
    // Four new puffs: the soldier placed first, still alive, and the three just spawned. The foe
    // killed earlier must not be counted a second time.
    EXPECT_EQ(CountNamed(b.Scene(), "Puff(Clone)"), 2 + 4) << "the bomb's kills, both teams";
    b.Step();
    for (int i = 0; i < 3; ++i)
        b.Spawn(soldier, {-4.0f - 2 * i, 0, 5}, Team::Player);
    b.Step();
    // The counts add up because the earlier puffs are still in the scene after these few frames,
    // so clearing three soldiers brings the total to 9.
    b.factory->ClearAll();
    EXPECT_EQ(CountNamed(b.Scene(), "Puff(Clone)"), 2 + 4 + 3) << "every unit cleared";
}

TEST_F(UnitEffects, TheParticlePlayerStartsOnItsAnimationEvent) {
    auto clip = std::make_shared<Engine::AnimationClip>("Fire", 1.0f, true);
    // The particle event falls at 0.5 s. The second one, at 0.7 s, lies beyond the 32 frames run
    // here.
    clip->Event(0.5f, ParticleSystemPlayer::PLAY_EVENT).Event(0.7f, "Other");
    Engine::AnimatorControllerBuilder builder("Gun");
    builder.State("Fire", clip);
    Engine::GameObject& gun = b.Scene().CreateGameObject("Gun");
    Engine::GameObject& muzzle = gun.CreateChild("Muzzle");
    Engine::ParticleSettings settings;
    // Otherwise the effect would start by itself and the test could not tell that the event did
    // it.
    settings.playOnAwake = false;
    auto& flash = muzzle.AddComponent<Engine::ParticleEffect>(settings);
    muzzle.AddComponent<ParticleSystemPlayer>().particles = &flash;
    gun.CreateChild("Bare").AddComponent<ParticleSystemPlayer>();  // nothing to play: harmless
    gun.AddComponent<Engine::Animator>(builder.Build());
    // 20 frames are 0.33 s, before the event; the 12 that follow reach 0.53 s, just after it.
    b.Step(20);
    EXPECT_FALSE(flash.IsEmitting());
    b.Step(12);
    EXPECT_TRUE(flash.IsAlive());
}

}  // namespace
