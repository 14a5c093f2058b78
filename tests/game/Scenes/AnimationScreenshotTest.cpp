// The battle's figures through Mesa's software renderer: a staged fight with strikes, a bullet
// in flight and a hit flash, then the victory that follows.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelBuffer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Units/UnitClasses.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Scenes/GameArt.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/Units/Bullet.h"
#include "game/Visual/Units/UnitTakeDamageAnimation.h"
#include "tests/engine/render/OffscreenRun.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

// Draws one frame of the running scene offscreen and returns it as pixels. The draw call count
// goes out through `drawCalls`, which must not be null. The run also plays a frame of 1/60 s, so
// units and bullets found before the call may have moved or gone afterwards.
Engine::PixelBuffer Picture(Testing::BattleSceneFixture& f, const char* name, int* drawCalls) {
    Testing::TempDir dir;
    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.frames = 1;
    options.fixedDt = 1.0f / 60.0f;
    options.screenshotPath = dir.Path() / name;
    Scenes::UseGameArt(options.renderer);
    options.afterFrame = [&](const Engine::FrameStats& stats) { *drawCalls = stats.drawCalls; };
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a picture.
    EXPECT_EQ(Engine::SdlPlatform::Run(f.rt.runtime, options), 0);
    Engine::PixelBuffer picture = Engine::PixelBuffer::LoadPng(options.screenshotPath);
    // The temporary folder goes away on return, so a picture to look at later has to be saved
    // somewhere else.
    if (const char* keep = std::getenv("KORVANE_KEEP_PICTURES"))
        picture.SavePng(std::filesystem::path(keep) / name);
    return picture;
}

Core::UnitBehaviour& Place(Testing::BattleSceneFixture& f, const char* kind, glm::vec3 at,
                           Core::Team team) {
    auto* config = GameAssets::Shared().Units->FindByTemplate(kind);
    // `at` is measured from the current level's origin, so a level must be loaded. The unit is
    // sent straight along its own column to z = 0: an enemy placed at z = 14 has to pass the
    // player's lines at 12 and 9.
    glm::vec3 origin = f.dispatcher.CurrentLevel()->transform().Position();
    Core::UnitBehaviour& unit = f.factory.Create(*config->Template(), origin + at, team, 1, 0);
    unit.SetFinalDestination(origin + glm::vec3(at.x, 0, 0));
    return unit;
}

const Visual::Bullet* ABulletInFlight(Engine::Scene& scene) {
    // Looks at root objects only, and passes over bullets that are already marked for destruction
    // but still listed in the scene.
    for (const auto& root : scene.RootObjects())
        if (auto* bullet = root->GetComponent<Visual::Bullet>();
            bullet && !root->IsDestroyRequested())
            return bullet;
    return nullptr;
}

// A unit whose figure shows the hit colour.
Core::UnitBehaviour* AFlashedUnit(Core::UnitFactory& factory) {
    // The colour is compared within 0.01 instead of exactly. Dead units do not count, even if they
    // still show the hit colour.
    for (auto* unit : factory.Units())
        for (auto* flash : unit->Owner().GetComponentsInChildren<Visual::UnitTakeDamageAnimation>())
            if (glm::distance(flash->GetComponent<Engine::MeshRenderer>()->DrawColor(),
                              flash->OnHitColor) < 0.01f &&
                unit->IsAlive())
                return unit;
    return nullptr;
}

// Two lines close enough to fight at once, riflemen behind the melee line.
void StageFight(Testing::BattleSceneFixture& f) {
    Engine::Camera::SetScreenSize({540, 960});
    f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
    f.rt.Step(2);
    // The four columns stand at x = -4.5, -1.5, 1.5 and 4.5, each with two player units and one
    // enemy, so eight against four. The melee lines start 2 units apart.
    for (int i = 0; i < 4; ++i) {
        const float x = -4.5f + 3.0f * static_cast<float>(i);
        Place(f, i % 2 ? "Melee_2" : "Melee_1", {x, 0, 12}, Core::Team::Player);
        Place(f, "Ranged_1", {x + 1.0f, 0, 9}, Core::Team::Player);
        Place(f, i % 2 ? "Enemy_Axe" : "Enemy_Standard", {x, 0, 14}, Core::Team::Enemy);
    }
}

}  // namespace

TEST(AnimationScreenshot, AFightShowsStrikesABulletInFlightAndAHitFlash) {
    REQUIRE_OFFSCREEN_GL();
    Testing::BattleSceneFixture f;
    StageFight(f);
    const Visual::Bullet* bullet = nullptr;
    Core::UnitBehaviour* flashed = nullptr;
    // Both searches run again after every step, so neither pointer outlives its frame, and the
    // loop ends only when one frame has both. 600 steps is the limit.
    for (int frame = 0; frame < 600 && !(bullet && flashed); ++frame) {
        f.rt.Step();
        bullet = ABulletInFlight(f.scene);
        flashed = AFlashedUnit(f.factory);
    }
    ASSERT_TRUE(bullet && flashed) << "the fight never showed both at once";
    int attacking = 0;
    for (auto* unit : f.factory.Units()) {
        const auto& animator = *unit->GetComponent<Engine::Animator>();
        // During a blend the state being entered counts, so a unit starting its strike is included
        // and one leaving it is not.
        attacking += (animator.IsInTransition() ? animator.NextStateName()
                                                : animator.CurrentStateName()) == "Attack";
    }
    EXPECT_GE(attacking, 2) << "strikes under way";

    int drawCalls = 0;
    Engine::PixelBuffer fight = Picture(f, "fight.png", &drawCalls);
    EXPECT_LE(drawCalls, 16) << "posed figures stay instanced";
    const Engine::Camera& camera = *Engine::Camera::Main();
    // Drawing played another frame, so the bullet and the flashed unit are looked up afresh. If
    // one has gone, its picture check is skipped.
    if ((bullet = ABulletInFlight(f.scene))) {
        auto around = Testing::PictureRect(camera, bullet->transform().Position(), 5, fight);
        EXPECT_GT(fight.Fraction(around, Engine::PixelBuffer::Near({255, 236, 140}, 60)), 0.0)
            << "the glowing slug";
    }
    if ((flashed = AFlashedUnit(f.factory))) {
        auto body =
            Testing::PictureRect(camera, flashed->Position() + glm::vec3(0, 1.1f, 0), 5, fight);
        EXPECT_GT(fight.Fraction(body, Engine::PixelBuffer::Near({255, 247, 230}, 40)), 0.1)
            << "the flashed cloth";
    }
}

// Ends a staged fight with a win and checks the outcome twice: by the animation state of each
// player unit, then by the team colour in the drawn picture.
TEST(AnimationScreenshot, AVictoryShowsEveryPlayerUnitCheering) {
    REQUIRE_OFFSCREEN_GL();
    Testing::BattleSceneFixture f;
    StageFight(f);
    f.rt.Step(90);
    // Past the tutorial, a victory keeps the camera on the field for the reward screen.
    Engine::KeyValueStore::Current().SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 1);
    f.dispatcher.FinishLevel(true);
    f.rt.Step(45);
    int drawCalls = 0;
    int cheering = 0, players = 0;
    for (auto* unit : f.factory.Units()) {
        if (unit->Team() != Core::Team::Player) continue;
        ++players;
        // Only the current state is read, not the one being blended to, so the 45 steps above must
        // be enough for the cheer to take over.
        const std::string& state = unit->GetComponent<Engine::Animator>()->CurrentStateName();
        cheering += state == "Victory_1" || state == "Victory_2";
    }
    EXPECT_EQ(cheering, players);
    // Without this, the equality above would also hold with no player units at all. StageFight
    // places eight.
    EXPECT_GE(players, 8);
    Engine::PixelBuffer victory = Picture(f, "victory.png", &drawCalls);
    // A cheering soldier's figure shows in its team's blue at its place.
    const Engine::Camera& camera = *Engine::Camera::Main();
    int blue = 0;
    for (auto* unit : f.factory.Units()) {
        if (unit->Team() != Core::Team::Player) continue;
        auto at =
            Testing::PictureRect(camera, unit->Position() + glm::vec3(0, 1.0f, 0), 8, victory);
        // Adds 1 when more than a tenth of the patch around the unit's chest is blue. Half the
        // units are enough below: 4 of 8.
        blue += victory.Fraction(at, Engine::PixelBuffer::Hue(195, 250)) > 0.1;
    }
    EXPECT_GE(blue, players / 2);
}
