#include "game/Scenes/Panels/PanelGallery.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Rewards/RewardConfig.h"
#include "game/Scenes/GameAssets.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/DefeatScreenView.h"
#include "game/Visual/ResultWindow.h"
#include "game/Visual/RewardScreenView.h"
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

// Each screen a picture can open. Screens of other areas add their line here.
const std::vector<std::pair<std::string, Opener>>& Openers() {
    static const std::vector<std::pair<std::string, Opener>> openers{
        {"main-menu", [](Engine::Scene&) {}},  // the scene opens on it
        {"battle", [](Engine::Scene& scene) { Menus(scene).StartLevel(); }},
        {"victory", [](Engine::Scene& s) { OpenResult<Visual::VictoryScreenView>(s, true); }},
        {"defeat", [](Engine::Scene& s) { OpenResult<Visual::DefeatScreenView>(s, false); }},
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
