#include "game/Scenes/Panels/PanelGallery.h"

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/BombPopupController.h"
#include "game/Visual/DefeatScreenView.h"
#include "game/Visual/EnemyPopupController.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "game/Visual/Popups/NewWorldPopupController.h"
#include "game/Visual/Popups/UnitPopupController.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/Shop/ShopScreen.h"
#include "game/Visual/VictoryScreenView.h"
#include "tests/game/Scenes/BattleSceneFixture.h"

using namespace Korvane;
using Scenes::Panels::PanelGallery;

namespace {

// What is up on the screen: a popup, the shop, the main menu, a running level, or which result
// panel.
std::string WhatIsUp(Testing::BattleSceneFixture& f) {
    if (f.scene.FindObjectOfType<Visual::ExtraCrystalsPopup>()->Tween->IsShown())
        return "daily-gift";
    // Popups stand above every screen, the shop above the main menu.
    if (auto* popup = f.scene.FindObjectOfType<Visual::UnitPopupController>()->CurrentView())
        return popup->PopupType() == Visual::UnitPopupView::Type::UnitUnlock ? "unlock-popup"
                                                                             : "unit-popup";
    if (f.scene.FindObjectOfType<NewWorldPopupController>()->newWorldPopup->IsShown())
        return "new-world";
    if (f.scene.FindObjectOfType<Visual::ShopScreen>()->IsOpen()) return "shop";
    if (f.scene.FindObjectOfType<Visual::BombPopupController>()->IsOpen()) return "bomb-popup";
    if (f.scene.FindObjectOfType<Visual::EnemyPopupController>()->IsShown()) return "enemy-intro";
    if (f.scene.Find("Bomb(Clone)")) return "bomb-fall";
    if (auto* tutorial = f.scene.FindObjectOfType<Core::Tutorial>();
        tutorial && tutorial->Enabled())
        if (tutorial->Step() == 2 || tutorial->Step() == 4)
            return tutorial->Step() == 2 ? "tutorial-hand" : "tutorial-marker";
    for (auto* window : f.scene.FindObjectsOfType<Visual::ResultWindow>(true))
        if (window->IsOpen())
            return window->GetComponent<Visual::VictoryScreenView>() ? "victory" : "defeat";
    if (f.scene.FindObjectOfType<Visual::BattleMenus>()->IsMainMenuShown()) return "main-menu";
    return f.dispatcher.IsLevelFinished ? "nothing" : "battle";
}

}  // namespace

// Each named screen opens as itself, and a picture of it pays, spends and saves nothing, also
// on a day whose gift is up (a fresh profile's always is).
TEST(PanelGallery, EachNameOpensItsScreenAndTouchesNoProgress) {
    for (const std::string& name : PanelGallery::Names()) {
        SCOPED_TRACE(name);
        // The guided level needs a fresh profile; its hand comes after a second, the bomb after
        // the camera's glide.
        bool guided = name.rfind("tutorial-", 0) == 0;
        Testing::BattleSceneFixture f(guided,
                                      {{Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY, 0}});
        PanelGallery::Open(f.scene, name);
        f.rt.Step(guided ? 80 : name == "bomb-fall" ? 150 : 30);
        EXPECT_EQ(WhatIsUp(f), name);
        auto* wallet = f.scene.FindObjectOfType<Core::PlayerWallet>();
        EXPECT_EQ(wallet->Balance(Core::Currencies::Soft), 0.0f);
        EXPECT_EQ(wallet->Balance(Core::Currencies::Hard), 0.0f);
        EXPECT_EQ(f.dispatcher.Level(), 1);
        EXPECT_EQ(Engine::KeyValueStore::Current().GetInt("TotalLevelsCompleted", 0), 0);
    }
    // The guided first level offers no bomb: no picture shows its hand under the popup.
    Testing::BattleSceneFixture fresh(true);
    EXPECT_THAT([&] { PanelGallery::Open(fresh.scene, "bomb-popup"); },
                testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr("guided")));
    EXPECT_FALSE(fresh.scene.FindObjectOfType<Visual::BombPopupController>()->IsOpen());
    EXPECT_THAT([] { PanelGallery::Check("shopp"); },
                testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr("victory")));
}
