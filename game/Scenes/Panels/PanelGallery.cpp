#include "game/Scenes/Panels/PanelGallery.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/time/DelayedAction.h"
#include "engine/ui/Button.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Core/Rewards/RewardConfig.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Scenes/GameAssets.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/BombPopupController.h"
#include "game/Visual/DefeatScreenView.h"
#include "game/Visual/EnemyPopupController.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "game/Visual/Popups/NewWorldPopupController.h"
#include "game/Visual/Popups/UnitPopupController.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/RewardScreenView.h"
#include "game/Visual/Shop/ShopScreen.h"
#include "game/Visual/SpinWheelView.h"
#include "game/Visual/VictoryScreenView.h"

namespace Korvane::Scenes::Panels {
namespace {

using Opener = std::function<void(Engine::Scene&)>;

Visual::BattleMenus& Menus(Engine::Scene& scene) {
    auto* menus = scene.FindObjectOfType<Visual::BattleMenus>(true);
    if (!menus) throw std::invalid_argument("the scene has no main menu");
    return *menus;
}

void HideMainMenu(Engine::Scene& scene) {
    if (auto* menu = Menus(scene).MainMenu.Get()) menu->Hide();
}

// A result panel up with the rewards the current level would pay, the wheel turning.
template <typename TScreen>
void OpenResult(Engine::Scene& scene, bool victory) {
    HideMainMenu(scene);
    for (auto* window : scene.FindObjectsOfType<Visual::ResultWindow>(true)) {
        if (!window->GetComponent<TScreen>()) continue;
        auto* dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>(true);
        const Core::RewardConfig& rewards = GameAssets::Shared().Rewards;
        // A victory pays at the won level's number plus one, a defeat at the lost level's.
        int level = dispatcher ? dispatcher->LevelNumber() + (victory ? 1 : 0) : 1;
        float money = victory ? rewards.GetWinReward(Core::Currencies::Soft, level)
                              : rewards.GetLoseReward(Core::Currencies::Soft, level);
        float crystals = victory ? rewards.GetWinReward(Core::Currencies::Hard, level)
                                 : rewards.GetLoseReward(Core::Currencies::Hard, level);
        window->Panel->Show();
        window->RewardScreen->Init(money, crystals);
        if (auto* wheel = window->WheelView.Get()) wheel->Init(money, crystals);
        return;
    }
    throw std::invalid_argument("the scene has no such result panel");
}

template <typename T>
T& Find(Engine::Scene& scene, const char* what) {
    T* found = scene.FindObjectOfType<T>(true);
    if (!found) throw std::invalid_argument(std::string("the scene has no ") + what);
    return *found;
}

// The guided first level (a fresh profile): the hand and overlay come after about a second;
// with `placing`, the Barricade button is pressed as soon as the hand points at it, so the dashed
// marker, the hint and the resting hand show.
void OpenGuidedLevel(Engine::Scene& scene, bool placing) {
    auto& tutorial = Find<Core::Tutorial>(scene, "tutorial");
    if (!tutorial.Enabled())
        throw std::invalid_argument("the guided level needs a fresh profile (--fresh)");
    Menus(scene).StartLevel();
    if (!placing) return;
    Engine::Ref<Core::Tutorial> ref = &tutorial;
    tutorial.OnStepChanged.Add([ref](int step) {
        if (step == 2 && ref && ref->BarricadeView) ref->BarricadeView->Button()->Press();
    });
}

// A bomb on its way down, released once the camera has reached the field (about 2 s).
void OpenBombFall(Engine::Scene& scene) {
    Menus(scene).StartLevel();
    Engine::Ref<Core::BombService> bomb = &Find<Core::BombService>(scene, "bomb service");
    Engine::ExecuteAfterDelay(2.2f, [bomb] {
        if (bomb) bomb->SpawnBomb();
    });
}

// The bomb popup over a running battle. The guided first level never offers it (the bomb button
// comes with the bomb tutorial, levels later), and its hand would point on under the popup.
void OpenBombPopup(Engine::Scene& scene) {
    auto& tutorial = Find<Core::Tutorial>(scene, "tutorial");
    auto* dispatcher = scene.FindObjectOfType<Core::LevelDispatcher>(true);
    if (tutorial.Enabled() && dispatcher && dispatcher->Level() == 1)
        throw std::invalid_argument(
            "the bomb popup is not offered in the guided first level: use a profile that has "
            "played it (no --fresh)");
    Menus(scene).StartLevel();
    Find<Visual::BombPopupController>(scene, "bomb popup").ShowBombPopUp(false);
}

// The popup of the selected unit of `type` as it stands (a profile with levels shows a later
// skin), queued as the catalogue's events queue it.
void OpenUnitPopup(Engine::Scene& scene, Visual::UnitPopupView::Type popup, Core::UnitType type) {
    auto& units = Find<Core::UnitsDataProvider>(scene, "unit catalogue");
    Find<Visual::UnitPopupController>(scene, "unit popups")
        .Announce(popup, units.GetSelectedUnitOfType(type));
}

// Each screen a picture can open. Screens of other areas add their line here.
const std::vector<std::pair<std::string, Opener>>& Openers() {
    static const std::vector<std::pair<std::string, Opener>> openers{
        {"main-menu", [](Engine::Scene&) {}},  // the scene opens on it
        {"battle", [](Engine::Scene& scene) { Menus(scene).StartLevel(); }},
        {"victory", [](Engine::Scene& s) { OpenResult<Visual::VictoryScreenView>(s, true); }},
        {"defeat", [](Engine::Scene& s) { OpenResult<Visual::DefeatScreenView>(s, false); }},
        {"shop", [](Engine::Scene& s) { Find<Visual::ShopScreen>(s, "shop").Open(); }},
        {"unit-popup",
         [](Engine::Scene& s) {
             OpenUnitPopup(s, Visual::UnitPopupView::Type::SkinUpgrade, Core::UnitType::Melee);
         }},
        {"unlock-popup",
         [](Engine::Scene& s) {
             OpenUnitPopup(s, Visual::UnitPopupView::Type::UnitUnlock, Core::UnitType::Ranged);
         }},
        {"new-world",
         [](Engine::Scene& s) {
             Find<NewWorldPopupController>(s, "new-world popup")
                 .ShowNewWorldPopup(Core::LocationType::Winter, true);
         }},
        {"tutorial-hand", [](Engine::Scene& s) { OpenGuidedLevel(s, false); }},
        {"tutorial-marker", [](Engine::Scene& s) { OpenGuidedLevel(s, true); }},
        {"bomb-fall", OpenBombFall},
        {"bomb-popup", OpenBombPopup},
        {"enemy-intro",
         [](Engine::Scene& s) {
             Find<Visual::EnemyPopupController>(s, "enemy popup")
                 .ShowEnemyPopup(Visual::EnemyImageType::Axe);
         }},
    };
    return openers;
}

}  // namespace

std::vector<std::string> PanelGallery::Names() {
    std::vector<std::string> names;
    for (const auto& [name, open] : Openers())
        names.push_back(name);
    return names;
}

void PanelGallery::Open(Engine::Scene& battle, std::string_view name) {
    Check(name);
    // The day's gift would cover the screen asked for; set aside unclaimed, it pays nothing.
    if (auto* gift = battle.FindObjectOfType<Visual::ExtraCrystalsPopup>(true);
        gift && gift->Tween && gift->Tween->IsShown())
        gift->Tween->Hide();
    for (const auto& [known, open] : Openers())
        if (known == name) return open(battle);
}

void PanelGallery::Check(std::string_view name) {
    for (const auto& [known, open] : Openers())
        if (known == name) return;
    std::string list;
    for (const std::string& known : Names())
        list += (list.empty() ? "" : ", ") + known;
    throw std::invalid_argument("unknown panel \"" + std::string(name) + "\" (known: " + list +
                                ")");
}

}  // namespace Korvane::Scenes::Panels
