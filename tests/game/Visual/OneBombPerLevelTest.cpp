// One bomb per level, whatever the path: the bomb popup hands out and charges for no bomb once
// one has fallen or once the level has ended, and the autoplay held in danger drops one.

#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Tutorial/TutorialBomb.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/BombPopupController.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;

namespace {

// Past the bomb tutorial, with crystals for three bombs; every release is logged.
struct PaidBombLevel {
    PaidBombLevel() {
        popup = f.scene.FindObjectOfType<Visual::BombPopupController>();
        service = f.scene.FindObjectOfType<Core::BombService>();
        wallet = f.scene.FindObjectOfType<Core::PlayerWallet>();
        wallet->Add(Core::Currencies::Hard, 3.0f * service->BombCost());
        service->OnBombSpawned.Add([this] { releases.push_back(Engine::Time::TimeSinceStart()); });
    }
    float Crystals() const { return wallet->Balance(Core::Currencies::Hard); }
    std::string Releases() const {
        std::ostringstream text;
        text << releases.size() << " released, at game seconds:";
        for (double at : releases)
            text << ' ' << at;
        return text.str();
    }
    void Tap(Engine::Button& button) {
        f.Tap(f.ScreenOf(button));
        f.rt.Step(30);  // the popup fades in or out
    }

    Testing::BattleSceneFixture f{false, {{Core::TutorialBomb::TUTORIAL_BOMB_FINISHED, 1}}};
    Visual::BombPopupController* popup = nullptr;
    Core::BombService* service = nullptr;
    Core::PlayerWallet* wallet = nullptr;
    std::vector<double> releases;
};

}  // namespace

// Like the ninja's, the bomb button does nothing once the level has ended, and a popup left open
// over the end neither charges nor drops a bomb.
TEST(OneBombPerLevel, NoBombIsSoldOnceTheLevelHasEnded) {
    struct Case {
        const char* name;
        bool victory;
        bool openBeforeTheEnd;
    };
    for (const Case& c :
         {Case{"tapped after a defeat", false, false}, Case{"tapped after a victory", true, false},
          Case{"open when the level is lost", false, true}}) {
        SCOPED_TRACE(c.name);
        PaidBombLevel level;
        level.f.scene.FindObjectOfType<Visual::BattleMenus>()->StartLevel();
        level.f.rt.Step(30);
        float crystals = level.Crystals();
        if (c.openBeforeTheEnd) level.Tap(*level.popup->activateBombButton);
        level.f.dispatcher.IsLevelFinished = true;
        level.f.dispatcher.FinishLevel(c.victory);
        if (!c.openBeforeTheEnd) {
            level.Tap(*level.popup->activateBombButton);
            EXPECT_FALSE(level.popup->IsOpen());
        }
        if (level.popup->IsOpen()) level.Tap(*level.popup->buyBombButton);
        EXPECT_FALSE(level.popup->IsOpen());
        EXPECT_FALSE(level.f.factory.IsFrozen());
        EXPECT_EQ(level.Crystals(), crystals);
        EXPECT_TRUE(level.releases.empty()) << level.Releases();
    }
}

// The autoplay kept about to lose for a while (enemies at the finish line, which is switched off
// so the level goes on; a new one whenever fewer than three are up) opens the popup and buys a
// bomb once. Its field taps go on meanwhile, and one may land where Buy is while the popup
// fades out (a second finger taps there for half a second after the release): no tap releases a
// second bomb.
TEST(OneBombPerLevel, TheAutoplayHeldAboutToLoseReleasesOneBombAndPaysForOne) {
    PaidBombLevel level;
    Testing::BattleSceneFixture& f = level.f;
    // The autoplay saves crystals for units for sale before bombs: these pay for all of them.
    for (const Core::UnitConfig* unit :
         f.scene.FindObjectOfType<Core::UnitsDataProvider>()->Configs())
        if (unit->UnlockRequirement().Requirement == Core::Requirements::Buy)
            level.wallet->Add(Core::Currencies::Hard, unit->UnlockRequirement().Value);
    Autoplay::AutoplayPlayer player(f.scene, 1);
    auto frame = [&] {
        player.BeforeFrame();
        f.rt.Step();
    };
    int starts = 0;
    f.dispatcher.OnLevelStarted.Add([&](Core::LevelLocation&) { ++starts; });
    for (int i = 0; i < 600 && starts == 0; ++i)
        frame();  // the menu's shopping, then Start
    ASSERT_EQ(starts, 1);
    Core::LevelLocation* location = f.dispatcher.CurrentLevel();
    ASSERT_NE(location, nullptr);
    ASSERT_NE(location->FinishLine, nullptr);
    location->FinishLine->GetComponent<Engine::BoxCollider>()->SetEnabled(false);
    const glm::vec3 finish = location->FinishLine->transform().Position();
    const float crystals = level.Crystals();
    ASSERT_GE(crystals, level.service->BombCost());
    auto& enemyTemplate = *f.scene.FindObjectOfType<Core::EnemySpawner>()->Unit;
    const glm::vec2 buy = f.ScreenOf(*level.popup->buyBombButton);
    constexpr int OTHER_FINGER = Autoplay::AutoplayPlayer::FINGER + 1;

    for (int i = 0, sinceRelease = 0; i < 60 * 20; ++i) {
        if (!level.releases.empty() && sinceRelease < 30) {
            if (sinceRelease++ % 2 == 0)
                Engine::Input::InjectTouchBegan(OTHER_FINGER, buy);
            else
                Engine::Input::InjectTouchEnded(OTHER_FINGER, buy);
        }
        int near = 0;
        for (auto* unit : f.factory.Units())
            near += unit->Team() == Core::Team::Enemy && unit->IsAlive() &&
                    unit->Position().z - finish.z < 7.0f;
        for (; near < 3; ++near)
            f.factory.Create(enemyTemplate, finish + glm::vec3(2.0f * near - 2.0f, 0, 3),
                             Core::Team::Enemy, 1, 0);
        frame();
        ASSERT_FALSE(f.dispatcher.IsLevelFinished) << i;
    }
    EXPECT_EQ(level.releases.size(), 1u) << level.Releases();
    EXPECT_EQ(level.Crystals(), crystals - level.service->BombCost());
}
