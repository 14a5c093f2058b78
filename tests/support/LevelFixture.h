#pragma once
// A battle scene's spine for tests: level dispatcher and factory with a catalogue of small
// location templates (one per world slot), on top of the battle fixture.

#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/Core/Enemies/EnemySpawnPoint.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Level/LevelFactory.h"
#include "game/Core/Level/LevelLocationsConfig.h"
#include "game/Core/Obstacles/ObstacleSpawnZone.h"
#include "support/BattleFixture.h"

namespace Testing {

class LevelFixture : public BattleFixture {
public:
    /// Builds `cityCount` City, 2 Winter and 2 Japan templates, 40 units long each.
    explicit LevelFixture(int cityCount = 2) {
        config.Name = "TestLocations";
        for (int i = 0; i < cityCount; ++i)
            config.BaseCityLocations.push_back(Location("City_" + std::to_string(i)));
        for (int i = 0; i < 2; ++i)
            config.WinterLocations.push_back(Location("Winter_" + std::to_string(i)));
        for (int i = 0; i < 2; ++i)
            config.JapanLocations.push_back(Location("Japan_" + std::to_string(i)));
    }

    /// The scene goes before the location catalogue does: components still listening to it
    /// unsubscribe as the scene unloads.
    ~LevelFixture() { rt.runtime.Scenes().Unload(); }

    /// Adds the dispatcher (inactive until Activate, so tests can subscribe first).
    Korvane::Core::LevelDispatcher& Dispatcher() {
        if (!_dispatcher) {
            Engine::GameObject& object = Scene().CreateGameObject("Level");
            object.SetActive(false);
            object.AddComponent<Korvane::Core::LevelFactory>().Config = &config;
            _dispatcher = &object.AddComponent<Korvane::Core::LevelDispatcher>();
        }
        return *_dispatcher;
    }
    /// Activates the dispatcher and runs the frame in which it creates the first location.
    void Activate() {
        Dispatcher().gameObject().SetActive(true);
        Step();
    }

    Korvane::Core::LevelLocation* Location(const std::string& name) {
        Engine::GameObject& root = Scene().CreateTemplate(name);
        auto& location = root.AddComponent<Korvane::Core::LevelLocation>();
        auto anchor = [&](const char* n, glm::vec3 p) {
            Engine::GameObject& o = root.CreateChild(n);
            o.GetTransform().SetLocalPosition(p);
            return &o.AddComponent<Korvane::Core::LocationAnchorPoint>();
        };
        location.StartAnchor = anchor("Start", {0, 0, 0});
        location.EndAnchor = anchor("End", {0, 0, 40});
        Engine::GameObject& camera = root.CreateChild("CameraPoint");
        camera.GetTransform().SetLocalPosition({0, 0, 15});
        location.CameraTargetPoint = &camera.AddComponent<Korvane::Core::CameraTargetPoint>();
        Engine::GameObject& spawn = root.CreateChild("Spawn");
        spawn.GetTransform().SetLocalPosition({0, 0, 20});
        location.EnemySpawnPoints.emplace_back(
            &spawn.AddComponent<Korvane::Core::EnemySpawnPoint>());
        Engine::GameObject& line = root.CreateChild("FinishLine");
        line.GetTransform().SetLocalPosition({0, 1, -10});
        auto& collider = line.AddComponent<Engine::BoxCollider>();
        collider.SetIsTrigger(true);
        collider.SetSize({20, 2, 1});
        collider.SetEnabled(false);
        location.FinishLine = &line.AddComponent<Korvane::Core::FinishLine>();
        Engine::GameObject& zone = root.CreateChild("ObstacleSpawnZone");
        zone.GetTransform().SetLocalPosition({0, 0, 10});
        location.ObstacleSpawnZone = &zone.AddComponent<Korvane::ObstacleSpawnZone>();
        location.ObstacleSpawnZone->Config = &obstacles;
        return &location;
    }

    Korvane::Core::LevelLocationsConfig config;
    /// Every location's obstacle zone uses it; no obstacles unless a test sets a chance.
    Korvane::ObstacleSpawnConfig obstacles;

private:
    Korvane::Core::LevelDispatcher* _dispatcher = nullptr;
};

}  // namespace Testing
