#include "app/web/WebProbe.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Loading/SceneLoaderScreen.h"
#include "game/Core/Level/GameInit.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/ResultWindow.h"

namespace Korvane::Web {
namespace {

nlohmann::json Point(glm::vec3 p) {
    return {{"x", p.x}, {"y", p.y}};
}

}  // namespace

std::string ProbeGame(Engine::Runtime& runtime) {
    nlohmann::json out = nlohmann::json::object();
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    out["saved"] = {{"Level", store.GetInt("Level", 1)},
                    {"TotalLevelsCompleted", store.GetInt("TotalLevelsCompleted", 0)},
                    {"TotalLevelsLost", store.GetInt("TotalLevelsLost", 0)}};
    Engine::Scene* scene = runtime.Scenes().ActiveScene();
    if (!scene) return out.dump();
    out["scene"] = scene->Name();
    // The loading screen covers (and takes the touches of) everything until it has faded away.
    out["loading"] = scene->FindObjectOfType<Core::SceneLoaderScreen>(true) != nullptr;
    if (auto* menus = scene->FindObjectOfType<Visual::BattleMenus>(true)) {
        out["mainMenu"] = menus->IsMainMenuShown();
        if (auto* start = menus->StartButton.Get(); start && start->IsActiveAndEnabled())
            if (auto* rect = start->GetComponent<Engine::UiRect>())
                out["startButton"] = Point(rect->WorldPosition());
    }
    bool resultOpen = false;
    for (auto* window : scene->FindObjectsOfType<Visual::ResultWindow>(true))
        resultOpen = resultOpen || window->IsOpen();
    out["result"] = resultOpen;
    auto* dispatcher = scene->FindObjectOfType<Core::LevelDispatcher>(true);
    if (dispatcher) {
        out["levelFinished"] = dispatcher->IsLevelFinished;
        if (auto* location = dispatcher->CurrentLevel(); location && Engine::Camera::Main()) {
            // The middle of the first location's placeable strip.
            glm::vec3 ground = location->transform().Position() + glm::vec3(0.0f, 0.0f, 11.0f);
            out["ground"] = Point(Engine::Camera::Main()->WorldToScreenPoint(ground));
            // Near the strip's far corner, where nothing is placed early on.
            glm::vec3 edge = location->transform().Position() + glm::vec3(6.5f, 0.0f, 16.5f);
            out["groundEdge"] = Point(Engine::Camera::Main()->WorldToScreenPoint(edge));
        }
    }
    if (auto* bar = scene->FindObjectOfType<Core::UnitGroupSelectView>(true);
        bar && bar->IsActiveAndEnabled()) {
        nlohmann::json buttons = nlohmann::json::array();
        for (auto& view : bar->Views)
            if (auto* rect = view ? view->GetComponent<Engine::UiRect>() : nullptr)
                buttons.push_back(Point(rect->WorldPosition()));
        out["unitButtons"] = buttons;  // Barricade, Melee, Ranged
    }
    if (auto* energy = scene->FindObjectOfType<Core::PlayerEnergy>(true))
        out["energy"] = energy->Amount();
    if (auto* init = scene->FindObjectOfType<Core::GameInit>(true); init && init->Factory()) {
        int player = 0, enemy = 0;
        Engine::Camera* camera = Engine::Camera::Main();
        for (auto* unit : init->Factory()->Units()) {
            if (!unit->IsAlive()) continue;
            const bool mine = unit->Team() == Core::Team::Player;
            int& count = mine ? player : enemy;
            // Where the first of each side stands on the screen: its body, above the feet.
            if (count++ == 0 && camera)
                out[mine ? "playerAt" : "enemyAt"] = Point(
                    camera->WorldToScreenPoint(unit->Position() + glm::vec3(0.0f, 0.9f, 0.0f)));
        }
        out["playerUnits"] = player;
        out["enemyUnits"] = enemy;
    }
    return out.dump();
}

}  // namespace Korvane::Web
