#include "app/web/WebProbe.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Autoplay/AutoplayGuide.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/GameInit.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Level/LevelLocation.h"
#include "game/Core/Loading/SceneLoaderScreen.h"
#include "game/Core/Placement/PlaceableArea.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Visual/BattleMenus.h"
#include "game/Visual/EnergyView.h"
#include "game/Visual/LevelCounterView.h"
#include "game/Visual/ResultWindow.h"

namespace Korvane::Web {
namespace {

nlohmann::json Point(glm::vec3 p) {
    return {{"x", p.x}, {"y", p.y}};
}

// A label's rectangle in engine pixels (origin bottom-left) with its text, when it is drawn.
nlohmann::json LabelBox(const Engine::TextLabel* label) {
    const Engine::UiRect* rect = label ? label->Rect() : nullptr;
    if (!rect || !label->IsActiveAndEnabled() || label->Text().empty() ||
        label->EffectiveAlpha() < 0.5f)
        return nullptr;
    const auto corners = rect->WorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    std::string path = label->gameObject().Name();
    if (const Engine::GameObject* parent = label->gameObject().Parent())
        path = parent->Name() + "/" + path;
    // The screen it belongs to: its ancestor right under the canvas.
    const Engine::GameObject* screen = &label->gameObject();
    while (screen->Parent() && !screen->Parent()->GetComponent<Engine::Canvas>())
        screen = screen->Parent();
    return {{"path", path},
            {"screen", screen->Name()},
            {"text", label->Text()},
            {"x0", lo.x},
            {"y0", lo.y},
            {"x1", hi.x},
            {"y1", hi.y}};
}

// The battle's counters and the cards' costs, and every label drawn at half strength or more.
void ProbeLabels(Engine::Scene& scene, nlohmann::json& out) {
    nlohmann::json hud = nlohmann::json::object();
    if (auto* energy = scene.FindObjectOfType<Visual::EnergyView>())
        hud["energy"] = LabelBox(energy->TextBox.Get());
    if (auto* level = scene.FindObjectOfType<Visual::LevelCounterView>())
        hud["level"] = LabelBox(level->GetComponent<Engine::TextLabel>());
    if (auto* bar = scene.FindObjectOfType<Core::UnitGroupSelectView>()) {
        nlohmann::json costs = nlohmann::json::array();
        for (auto& view : bar->Views)
            if (view) costs.push_back(LabelBox(view->CostTextBox.Get()));
        hud["costs"] = costs;
    }
    out["hud"] = hud;
    nlohmann::json labels = nlohmann::json::array();
    for (const Engine::TextLabel* label : scene.FindObjectsOfType<Engine::TextLabel>())
        if (nlohmann::json box = LabelBox(label); !box.is_null()) labels.push_back(box);
    out["labels"] = labels;
}

// What the game asks of the player right now (the tutorials' hand and marker, popups), so the
// browser tests play a fresh profile as a player would. One guide per battle scene: the first
// defeat reloads the scene, and the guide is made again for the new one.
nlohmann::json GuideOf(Engine::Scene& scene, Core::LevelDispatcher* dispatcher, bool inMenu) {
    static std::unique_ptr<Autoplay::AutoplayGuide> guide;
    static Engine::Ref<Core::LevelDispatcher> guidedDispatcher;
    if (!dispatcher) return nullptr;
    if (!guide || guidedDispatcher.Get() != dispatcher) {
        guide = std::make_unique<Autoplay::AutoplayGuide>(scene, 1);
        guidedDispatcher = dispatcher;
    }
    glm::vec2 tap{};
    switch (guide->Decide(inMenu, tap)) {
        case Autoplay::AutoplayGuide::Decision::Tap:
            return {{"tap", {{"x", tap.x}, {"y", tap.y}}}};
        case Autoplay::AutoplayGuide::Decision::Hold:
            return {{"tap", {{"x", tap.x}, {"y", tap.y}}}, {"hold", true}};
        case Autoplay::AutoplayGuide::Decision::Wait:
            return {{"wait", true}};
        case Autoplay::AutoplayGuide::Decision::None:
            break;
    }
    return nlohmann::json::object();
}

// The point of the placeable ground (its far half, on a grid inset from the edges) farthest from
// every unit on the field.
std::optional<glm::vec3> BareGround(Core::LevelLocation& location, Core::UnitFactory* factory) {
    std::optional<glm::vec3> best;
    float bestDistance = -1.0f;
    for (auto* area : location.gameObject().GetComponentsInChildren<Core::PlaceableArea>(true)) {
        auto* box = area->GetComponent<Engine::BoxCollider>();
        if (!box) continue;
        const Engine::OrientedBox world = box->WorldBox();
        for (float u : {-0.85f, -0.6f, -0.3f, 0.0f, 0.3f, 0.6f, 0.85f})
            for (float v :
                 {0.3f, 0.6f, 0.85f}) {  // the far side: the unit buttons cover the near one
                glm::vec3 p = world.center + world.axes[0] * (u * world.halfExtents.x) +
                              world.axes[2] * (v * world.halfExtents.z);
                p.y = world.center.y + world.halfExtents.y;
                float nearest = 1e9f;
                if (factory)
                    for (auto* unit : factory->Units())
                        if (unit->IsAlive())
                            nearest = std::min(nearest, glm::distance(unit->Position(), p));
                if (nearest > bestDistance) {
                    bestDistance = nearest;
                    best = p;
                }
            }
    }
    return best;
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
    ProbeLabels(*scene, out);
    auto* init = scene->FindObjectOfType<Core::GameInit>(true);
    auto* dispatcher = scene->FindObjectOfType<Core::LevelDispatcher>(true);
    out["guide"] = GuideOf(*scene, dispatcher, out.value("mainMenu", false));
    if (dispatcher) {
        out["levelFinished"] = dispatcher->IsLevelFinished;
        if (auto* location = dispatcher->CurrentLevel(); location && Engine::Camera::Main()) {
            // The middle of the first location's placeable strip.
            glm::vec3 ground = location->transform().Position() + glm::vec3(0.0f, 0.0f, 11.0f);
            out["ground"] = Point(Engine::Camera::Main()->WorldToScreenPoint(ground));
            // A bare patch of placeable ground, for the picture's colour check.
            if (auto bare = BareGround(*location, init ? init->Factory() : nullptr))
                out["groundEdge"] = Point(Engine::Camera::Main()->WorldToScreenPoint(*bare));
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
    if (init && init->Factory()) {
        int player = 0, enemy = 0;
        Engine::Camera* camera = Engine::Camera::Main();
        bool fighterSeen = false;
        // Several fighters, so a picture check can look past one that a mark or a shot covers.
        nlohmann::json fighters = nlohmann::json::array();
        for (auto* unit : init->Factory()->Units()) {
            if (!unit->IsAlive()) continue;
            const bool mine = unit->Team() == Core::Team::Player;
            // A player's fighter wears the team colour; a barricade is sandbags and a flag.
            const bool fighter =
                mine && unit->Config && unit->Config->Class() != Core::UnitClass::Barricade;
            int& count = mine ? player : enemy;
            // Where the first of each side stands on the screen (its body, above the feet),
            // a player's fighter before any barricade.
            const bool report = count++ == 0 || (fighter && !fighterSeen);
            fighterSeen = fighterSeen || fighter;
            if (!camera) continue;
            const nlohmann::json at =
                Point(camera->WorldToScreenPoint(unit->Position() + glm::vec3(0.0f, 0.9f, 0.0f)));
            if (fighter && fighters.size() < 8) fighters.push_back(at);
            if (report) out[mine ? "playerAt" : "enemyAt"] = at;
        }
        out["fightersAt"] = fighters;
        out["playerUnits"] = player;
        out["enemyUnits"] = enemy;
    }
    return out.dump();
}

}  // namespace Korvane::Web
