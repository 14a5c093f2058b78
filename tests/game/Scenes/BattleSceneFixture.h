#pragma once
// The whole battle scene loaded headless, stepped past the camera's glide to the first location.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Calendar.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/GameInit.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"
#include "game/Visual/Offers/ExtraCrystalsPopup.h"
#include "support/TestRuntime.h"

namespace Testing {

class BattleSceneFixture {
public:
    /// A player who has lost a level before plays outside tutorial mode; a fresh profile
    /// (`tutorialMode`) gets the first-battle tutorial.
    /// `stored` preferences are written first (once); `dataDir` keeps the profile across
    /// fixtures (a restart). `settleFrames` are stepped before the test goes on.
    explicit BattleSceneFixture(bool tutorialMode = false, std::map<std::string, int> stored = {},
                                std::filesystem::path dataDir = {}, int settleFrames = 150)
        : rt(std::move(dataDir)),
          scene(rt.Load(
              [tutorialMode, stored, first = std::make_shared<bool>(true)](Engine::Scene& s) {
                  // Only for the first load: a reload (a cleared profile, the first defeat) keeps
                  // whatever the game stored.
                  auto& store = Engine::KeyValueStore::Current();
                  if (!std::exchange(*first, false)) {
                      Korvane::Scenes::BuildBattleScene(s, Korvane::GameAssets::Shared());
                      return;
                  }
                  if (!tutorialMode &&
                      store.GetInt(Korvane::Core::LevelDispatcher::TOTAL_LOST_KEY) == 0)
                      store.SetInt(Korvane::Core::LevelDispatcher::TOTAL_LOST_KEY, 1);
                  for (const auto& [key, value] : stored)
                      if (store.GetInt(key, -1) == -1) store.SetInt(key, value);
                  // Today's daily gift was had: it would cover the screen (a test of the gift
                  // stores another day).
                  if (!store.HasKey(Korvane::Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY))
                      store.SetInt(Korvane::Visual::ExtraCrystalsPopup::LAST_SESSION_DAY_KEY,
                                   Engine::Calendar::Current().Today().DayOfYear());
                  Korvane::Scenes::BuildBattleScene(s, Korvane::GameAssets::Shared());
              })),
          dispatcher(*scene.FindObjectOfType<Korvane::Core::LevelDispatcher>()),
          energy(*scene.FindObjectOfType<Korvane::Core::PlayerEnergy>()),
          spawner(*scene.FindObjectOfType<Korvane::Core::PlayerUnitSpawner>()),
          bar(*scene.FindObjectOfType<Korvane::Core::UnitGroupSelectView>()),
          factory(*scene.FindObjectOfType<Korvane::Core::GameInit>()->Factory()) {
        rt.Step(settleFrames);  // the camera glides for 2 s
    }

    glm::vec2 ScreenOf(const glm::vec3& world) const {
        glm::vec3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    glm::vec2 ScreenOf(Engine::Component& control) const {
        glm::vec3 p = control.GetComponent<Engine::UiRect>()->WorldPosition();
        return {p.x, p.y};
    }
    /// A finger down and up again over `screen`, one frame each.
    void Tap(glm::vec2 screen) {
        Engine::Input::InjectTouchBegan(0, screen);
        rt.Step();
        Engine::Input::InjectTouchEnded(0, screen);
        rt.Step();
    }
    int PlayerUnits() const {
        int n = 0;
        for (auto* unit : factory.Units())
            n += unit->Team() == Korvane::Core::Team::Player;
        return n;
    }

    TestRuntime rt;
    Engine::Scene& scene;
    Korvane::Core::LevelDispatcher& dispatcher;
    Korvane::Core::PlayerEnergy& energy;
    Korvane::Core::PlayerUnitSpawner& spawner;
    Korvane::Core::UnitGroupSelectView& bar;
    Korvane::Core::UnitFactory& factory;
};

}  // namespace Testing
