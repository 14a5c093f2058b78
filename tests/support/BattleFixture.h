#pragma once
// A small battlefield for game tests: flat navigable ground, unit kinds with their stats and
// configurations, unit templates and the registry.

#include <deque>
#include <memory>
#include <string>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "game/Core/Units/UnitBattleStatsConfig.h"
#include "game/Core/Units/UnitClasses.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Units/UnitFactory.h"
#include "support/TestRuntime.h"

namespace Testing {

class BattleFixture {
public:
    BattleFixture() {
        Engine::GameObject& ground = Scene().CreateGameObject("Ground");
        ground.SetActive(false);  // the surface is built when enabled: give it its geometry first
        ground.AddComponent<Engine::NavSurface>().Geometry.AddGround({0, -0.5f, 0}, {30, 0.5f, 30});
        ground.SetActive(true);
        Engine::NavWorld::Current().Mesh().Flush();  // the ground is walkable from the first frame
        factory = std::make_unique<Korvane::Core::UnitFactory>();
    }

    Engine::Scene& Scene() {
        if (!_scene) _scene = &rt.Empty();
        return *_scene;
    }

    /// Battle stats with round numbers: health 100, damage 10, cooldown 1 s, search 10, attack 2.
    Korvane::Core::UnitBattleStatsConfig& Stats(const std::string& name = "stats") {
        auto& stats = _stats.emplace_back();
        stats.Name = name;
        stats.BaseHealth = 100;
        stats.BaseDamage = 10;
        stats.AttackCooldown = 1;
        stats.SearchRange = 10;
        stats.AttackRange = 2;
        return stats;
    }

    /// A never-active unit template of class T with its agent and configuration.
    template <typename T>
    T& Template(const std::string& name, Korvane::Core::UnitBattleStatsConfig& stats,
                Korvane::Core::UnitType type = Korvane::Core::UnitType::Melee, int energyCost = 1) {
        Engine::GameObject& object = Scene().CreateTemplate(name);
        auto& agent = object.AddComponent<Engine::NavAgent>();
        agent.SetSpeed(4.0f);
        agent.SetQuality(Engine::NavAvoidanceQuality::None);  // no crowd pushing: exact positions
        T& unit = object.AddComponent<T>();
        Korvane::Core::UnitConfig::Settings settings;
        settings.Id = static_cast<int>(_configs.size()) + 1;
        settings.Name = name;
        settings.Type = type;
        settings.TemplateName = name;
        settings.BattleStatsConfig = &stats;
        settings.EnergyCost = energyCost;
        settings.IsOpenedByDefault = true;
        auto& config =
            *_configs.emplace_back(std::make_unique<Korvane::Core::UnitConfig>(settings));
        config.SetTemplate(&unit);
        return unit;
    }

    /// Creates a unit and runs a frame so it is activated (health set).
    Korvane::Core::UnitBehaviour& Spawn(const Korvane::Core::UnitBehaviour& unitTemplate,
                                        glm::vec3 position, Korvane::Core::Team team, int level = 1,
                                        int wins = 0) {
        auto& unit = factory->Create(unitTemplate, position, team, level, wins);
        return unit;
    }

    void Step(int frames = 1, float dt = 1.0f / 60.0f) { rt.Step(frames, dt); }

    TestRuntime rt;
    std::unique_ptr<Korvane::Core::UnitFactory> factory;

private:
    Engine::Scene* _scene = nullptr;
    std::deque<Korvane::Core::UnitBattleStatsConfig> _stats;
    std::deque<std::unique_ptr<Korvane::Core::UnitConfig>> _configs;
};

}  // namespace Testing
