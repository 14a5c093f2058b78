#include "game/Scenes/UnitTemplates.h"

#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/UnitSounds.h"
#include "game/Core/Units/UnitClasses.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Visual/Looks/UnitLooks.h"

namespace Korvane::Scenes {
namespace {

struct Body {
    float radius;
    float height;
    float speed;
};

// Barricades stand, melee close in fast, ranged and the tank keep a heavier pace.
Body BodyOf(const Core::UnitConfig& config) {
    switch (config.Class()) {
        case Core::UnitClass::Barricade:
            return {0.9f, 1.2f, 0.0f};
        case Core::UnitClass::Tank:
            return {0.9f, 1.6f, 2.2f};
        case Core::UnitClass::MeleeEnemy:
            return {0.45f, 1.8f, 2.6f};
        case Core::UnitClass::MeleePlayer:
            break;
    }
    return config.Type() == Core::UnitType::Ranged ? Body{0.45f, 1.8f, 2.8f}
                                                   : Body{0.45f, 1.8f, 3.4f};
}

Core::UnitBehaviour& AddBehaviour(Engine::GameObject& object, const Core::UnitConfig& config) {
    switch (config.Class()) {
        case Core::UnitClass::Barricade:
            return object.AddComponent<Core::Barricade>();
        case Core::UnitClass::MeleeEnemy:
            return object.AddComponent<Core::MeleeEnemy>();
        case Core::UnitClass::Tank: {
            auto& tank = object.AddComponent<Core::Tank>();
            tank.SplashRange = config.SplashRange();
            tank.SplashDamagePercent = config.SplashDamagePercent();
            return tank;
        }
        case Core::UnitClass::MeleePlayer:
            break;
    }
    return object.AddComponent<Core::MeleePlayer>();
}

Core::UnitBehaviour& BuildTemplate(Engine::Scene& scene, Core::UnitConfig& config) {
    Engine::GameObject& object = scene.CreateTemplate(config.TemplateName());
    // Units do not stop the placement ray: a finger held on one spot keeps placing there.
    object.SetLayer(Engine::Physics::IGNORE_RAYCAST_LAYER);
    Body body = BodyOf(config);
    auto& agent = object.AddComponent<Engine::NavAgent>();
    agent.SetRadius(body.radius);
    agent.SetHeight(body.height);
    agent.SetSpeed(body.speed);
    // Crowds of one team steer round each other; barricades only hold their place.
    agent.SetQuality(config.Class() == Core::UnitClass::Barricade
                         ? Engine::NavAvoidanceQuality::None
                         : Engine::NavAvoidanceQuality::Low);
    agent.SetReplanInterval(1.0f);
    auto& collider = object.AddComponent<Engine::BoxCollider>();
    collider.SetSize({body.radius * 2.0f, body.height, body.radius * 2.0f});
    collider.SetCenter({0.0f, body.height * 0.5f, 0.0f});
    Core::UnitBehaviour& unit = AddBehaviour(object, config);
    // The figure is a child tree of primitives; the shadow follows the unit's body.
    Visual::UnitLooks::Build(
        object, Visual::UnitLooks::ForTemplate(config.TemplateName(), config.GetSkinLevel()));
    object.AddComponent<Engine::BlobShadow>().SetRadius(body.radius * 1.6f);
    auto& sounds = object.AddComponent<Audio::UnitSounds>();
    sounds.Unit = &unit;
    sounds.AttackSounds = {Audio::SoundLibrary::Attack()};
    config.SetTemplate(&unit);
    return unit;
}

}  // namespace

UnitTemplateMap BuildUnitTemplates(Engine::Scene& scene, const Core::UnitCatalogueAsset& units) {
    UnitTemplateMap templates;
    for (const auto* list : {&units.Catalogue(), &units.OtherUnits()})
        for (Core::UnitConfig* config : *list)
            templates[config->TemplateName()] = &BuildTemplate(scene, *config);
    return templates;
}

}  // namespace Korvane::Scenes
