/*
 * Turns each unit configuration into a template object that battle units can be made from. The
 * root carries what all skins share: agent, collider, behaviour, animation driver, shadow and
 * sounds. Below it stands one child per skin level with its own figure, weapon, hit flash and shot
 * effects. The configuration's class chooses the body and the behaviour, while the look derived
 * from its template name chooses the clips and the effects. The behaviour is added before the
 * parts that point to it, and the configuration is pointed at its template along the way.
 */
#include "game/Scenes/UnitTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/UnitSounds.h"
#include "game/Core/Units/UnitClasses.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Korvane/ParticleSystemPlayer.h"
#include "game/Visual/Looks/EffectLooks.h"
#include "game/Visual/Looks/FigureLooks.h"
#include "game/Visual/Looks/LookKit.h"
#include "game/Visual/Looks/UnitClips.h"
#include "game/Visual/Looks/UnitLooks.h"
#include "game/Visual/Units/StickmanRandomSkin.h"
#include "game/Visual/Units/StickmanSkin.h"
#include "game/Visual/Units/TankAnimation.h"
#include "game/Visual/Units/UnitAnimation.h"
#include "game/Visual/Units/UnitShootVFX.h"
#include "game/Visual/Units/UnitSkin.h"
#include "game/Visual/Units/UnitTakeDamageAnimation.h"

namespace Korvane::Scenes {
namespace {

// One set of measures shared by the agent, the collider and the shadow, so a unit's steering, hits
// and shade agree in size.
struct Body {
    float radius;
    float height;
    float speed;
};

// Barricades stand, melee close in fast, ranged and the tank keep a heavier pace.
Body BodyOf(const Core::UnitConfig& config) {
    // The player's melee class leaves the switch because it also covers ranged units; the type
    // then decides between speed 2.8 for ranged and 3.4 for the rest.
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

// Adds the behaviour component that matches the class. The player's melee class falls through to
// the last return, so ranged player units get MeleePlayer as well; they differ by body, clips and
// effects instead.
Core::UnitBehaviour& AddBehaviour(Engine::GameObject& object, const Core::UnitConfig& config) {
    switch (config.Class()) {
        case Core::UnitClass::Barricade:
            return object.AddComponent<Core::Barricade>();
        case Core::UnitClass::MeleeEnemy:
            return object.AddComponent<Core::MeleeEnemy>();
        case Core::UnitClass::Tank: {
            // Splash values are copied here because the tank is the one behaviour in this switch
            // that takes settings from the configuration.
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

using Visual::UnitLookKind;

// A near-white flash reads on blue and red cloth alike.
const glm::vec4 HIT_COLOR{1.0f, 0.97f, 0.9f, 1.0f};
constexpr float HIT_SECONDS = 0.3f;

// Chooses the attack movement for the soldier clips. Barricades and tanks are given their own
// clips in Animate and do not come through here. Within the melee look, variant 2 punches and the
// others swing.
Visual::AttackStyle StyleOf(const Visual::UnitLook& look) {
    switch (look.kind) {
        case UnitLookKind::Ranged:
            return Visual::AttackStyle::Shot;
        case UnitLookKind::EnemyChainsaw:
        case UnitLookKind::Ninja:
            return Visual::AttackStyle::Punch;
        case UnitLookKind::Melee:
            return look.variant == 2 ? Visual::AttackStyle::Punch : Visual::AttackStyle::Swing;
        default:
            return Visual::AttackStyle::Swing;
    }
}

// Each call adds one more effect component to the point, so a point can fire several effects for
// the same unit, as the tank's does. The aim is an offset from the target, here a height above it.
void Shoots(Engine::GameObject& point, Core::UnitBehaviour& unit,
            const Engine::Ref<Visual::UnitAttackEffect>& effect, glm::vec3 aim) {
    auto& shoot = point.AddComponent<Visual::UnitShootVFX>();
    shoot.Unit = &unit;
    shoot.Effect = effect;
    shoot.TargetOffset = aim;
}

// The muzzle flashes when the firing clip says so.
void MuzzleFlash(Engine::GameObject& muzzle, float size) {
    // The settings are taken, changed and written back as a whole. Play on awake is switched off
    // so that a newly made unit does not flash before it fires, and the size is a factor: 2.5
    // gives the tank a flash two and a half times the usual one.
    Engine::ParticleEffect& flash = Visual::EffectLooks::MuzzleFlash(muzzle);
    Engine::ParticleSettings settings = flash.Settings();
    settings.playOnAwake = false;
    settings.sizeStart *= size;
    flash.SetSettings(settings);
    muzzle.AddComponent<ParticleSystemPlayer>().particles = &flash;
}

// The standard enemy wears one of four hats, chosen when it first runs.
void DressAtRandom(const Visual::UnitLookParts& parts, const Visual::UnitLook& look) {
    // Collects the head gear, adds the bandana if the figure wears one, and gives each piece a
    // StickmanSkin that the dresser on the figure's root can choose from.
    std::vector<Engine::GameObject*> gear =
        Visual::FigureLooks::EnemyHeadGear(*parts.head, Visual::UnitLooks::TeamColor(look.team, 1));
    // The bandana is already part of the head, so it is wrapped in a pivot at the head's origin
    // and put first in the list. It then becomes one more choice instead of being worn under every
    // hat.
    if (Engine::GameObject* bandana = parts.head->FindChild("Bandana")) {
        Engine::GameObject& wrap = Visual::LookKit::Pivot(*parts.head, "Gear", glm::vec3(0.0f));
        bandana->SetParent(&wrap, true);
        gear.insert(gear.begin(), &wrap);
    }
    auto& dresser = parts.root->AddComponent<Visual::StickmanRandomSkin>();
    for (Engine::GameObject* piece : gear) {
        // Built on the head, kept beside it until chosen.
        piece->SetParent(parts.root, true);
        // The piece no longer hangs on the head, so the skin must remember the head as the bone it
        // belongs to.
        auto& skin = piece->AddComponent<Visual::StickmanSkin>();
        skin.Bone = parts.head;
        dresser.Skins.emplace_back(&skin);
    }
}

// One skin model: the figure, its weapon to be put in its hand, its flash and its shots.
void BuildSkin(Engine::GameObject& object, Core::UnitBehaviour& unit,
               const Core::UnitConfig& config, int level, const EffectTemplates& effects) {
    // The level goes into both the child's name and the skin component: level 2 gives a child
    // named Skin2. The same level also selects the look, so the three must stay in step.
    Engine::GameObject& skinObject =
        Visual::LookKit::Pivot(object, "Skin" + std::to_string(level), glm::vec3(0.0f));
    auto& skin = skinObject.AddComponent<Visual::UnitSkin>();
    skin.UnitBehaviour = &unit;
    skin.Level = level;
    const Visual::UnitLook look = Visual::UnitLooks::ForTemplate(config.TemplateName(), level);
    const Visual::UnitLookParts parts = Visual::UnitLooks::Build(skinObject, look);
    // The weapon is moved out of the figure to stand directly under the skin object, and the root
    // it belongs to is recorded beside it. Both are needed, so a look with only one of them leaves
    // the skin's weapon fields unset.
    if (parts.weapon && parts.weaponRoot) {
        parts.weapon->SetParent(&skinObject, true);
        skin.Weapon = parts.weapon;
        skin.WeaponRoot = parts.weaponRoot;
    }
    // The flash sits on the body's own object, so each skin has its own, while all of them listen
    // to the one unit.
    auto& flash = parts.body->Owner().AddComponent<Visual::UnitTakeDamageAnimation>();
    flash.Unit = &unit;
    flash.OnHitColor = HIT_COLOR;
    flash.Duration = HIT_SECONDS;
    if (!parts.shotPoint) return;
    // The aim heights suit the effect: soldiers' effects go to 1.1 above the target's origin, the
    // tank's shell to 0.9 and its impact to 0.6. Looks in the default case strike at close range
    // and get an impact without a muzzle flash.
    switch (look.kind) {
        case UnitLookKind::Barricade:
            break;
        case UnitLookKind::Tank:
            Shoots(*parts.shotPoint, unit, effects.TankShell, {0, 0.9f, 0});
            Shoots(*parts.shotPoint, unit, effects.TankImpact, {0, 0.6f, 0});
            MuzzleFlash(*parts.shotPoint, 2.5f);
            break;
        case UnitLookKind::Ranged:
            Shoots(*parts.shotPoint, unit, effects.Bullet, {0, 1.1f, 0});
            MuzzleFlash(*parts.shotPoint, 1.0f);
            break;
        default:
            Shoots(*parts.shotPoint, unit, effects.Impact, {0, 1.1f, 0});
            break;
    }
    if (look.kind == UnitLookKind::EnemyStandard) DressAtRandom(parts, look);
}

void Animate(Engine::GameObject& object, Core::UnitBehaviour& unit,
             const Core::UnitConfig& config) {
    // One animator on the root serves all skins, so the look of level 1 decides the clips for
    // every level.
    const Visual::UnitLook look = Visual::UnitLooks::ForTemplate(config.TemplateName(), 1);
    // The driver comes before the animator, so each frame's parameters are played that frame.
    if (look.kind == UnitLookKind::Tank) {
        // The tank's clips are made from its attack cooldown, so the configuration must have its
        // battle stats by now.
        auto& driver = object.AddComponent<Visual::TankAnimation>();
        auto& animator = object.AddComponent<Engine::Animator>(
            Visual::UnitClips::Tank(config.BattleStatsConfig()->AttackCooldown));
        driver.UnitBehaviour = &unit;
        driver.AnimationControl = &animator;
        return;
    }
    auto& driver = object.AddComponent<Visual::UnitAnimation>();
    auto& animator = object.AddComponent<Engine::Animator>(
        look.kind == UnitLookKind::Barricade ? Visual::UnitClips::Barricade()
                                             : Visual::UnitClips::Soldier(StyleOf(look)));
    driver.UnitBehaviour = &unit;
    driver.AnimationControl = &animator;
}

Core::UnitBehaviour& BuildTemplate(Engine::Scene& scene, Core::UnitConfig& config, int skins,
                                   const EffectTemplates& effects) {
    Engine::GameObject& object = scene.CreateTemplate(config.TemplateName());
    // Units do not stop the placement ray: a finger held on one spot keeps placing there.
    object.SetLayer(Engine::Physics::IGNORE_RAYCAST_LAYER);
    // The collider is a box around this body, raised by half its height so that it stands on the
    // ground. A tank with radius 0.9 and height 1.6 gets a box of 1.8 by 1.6 by 1.8 centred at
    // 0.8, and a shadow of radius 1.44.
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
    // Must come before the animation, sounds and skins, which all keep a pointer to this
    // behaviour.
    Core::UnitBehaviour& unit = AddBehaviour(object, config);
    Animate(object, unit, config);
    // The shadow follows the unit's body; the figure is a child tree of primitives per skin.
    object.AddComponent<Engine::BlobShadow>().SetRadius(body.radius * 1.6f);
    auto& sounds = object.AddComponent<Audio::UnitSounds>();
    sounds.Unit = &unit;
    sounds.AttackSounds = {Audio::SoundLibrary::Attack()};
    config.SetTemplate(&unit);
    // Levels count from 1 up to and including the number of skins, so even a unit with a single
    // skin has a Skin1.
    for (int level = 1; level <= skins; ++level)
        BuildSkin(object, unit, config, level, effects);
    return unit;
}

}  // namespace

UnitTemplateMap BuildUnitTemplates(Engine::Scene& scene, const Core::UnitCatalogueAsset& units,
                                   const EffectTemplates& effects) {
    UnitTemplateMap templates;
    // The template name is the key, so names must differ across both lists: a repeated name would
    // leave the map with the template built last.
    for (Core::UnitConfig* config : units.Catalogue())
        templates[config->TemplateName()] =
            &BuildTemplate(scene, *config, Core::UnitConfig::MAX_SKINS, effects);
    for (Core::UnitConfig* config : units.OtherUnits())
        templates[config->TemplateName()] = &BuildTemplate(scene, *config, 1, effects);
    return templates;
}

}  // namespace Korvane::Scenes
