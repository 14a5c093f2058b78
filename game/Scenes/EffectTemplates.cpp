/*
 * Builds the shared effect templates of the battle and returns references to them, which the unit
 * templates and the scene then use. Projectiles go through MakeBullet, impacts pair an Explosion
 * component with a look, and the puff is a bare object with a timer.
 */
#include "game/Scenes/EffectTemplates.h"

#include "engine/physics/Physics.h"
#include "game/Misc/DestroyAfterTime.h"
#include "game/Visual/Looks/EffectLooks.h"
#include "game/Visual/Looks/LookKit.h"
#include "game/Visual/Units/Bullet.h"
#include "game/Visual/Units/Explosion.h"

namespace Korvane::Scenes {
namespace {

// The root goes on the layer that raycasts ignore, so a shot or puff does not get in the way of a
// ray cast into the field.
Engine::GameObject& EffectTemplate(Engine::Scene& scene, const char* name) {
    Engine::GameObject& root = scene.CreateTemplate(name);
    root.SetLayer(Engine::Physics::IGNORE_RAYCAST_LAYER);
    return root;
}

// The size multiplies whatever scale the look already has, so its proportions are kept.
Visual::Bullet& MakeBullet(Engine::Scene& scene, const char* name, float speed, float size) {
    Engine::GameObject& root = EffectTemplate(scene, name);
    auto& bullet = root.AddComponent<Visual::Bullet>();
    bullet.Speed = speed;
    Engine::GameObject& look = Visual::EffectLooks::BulletLook(root);
    look.GetTransform().SetLocalScale(look.GetTransform().LocalScale() * size);
    return bullet;
}

}  // namespace

EffectTemplates BuildEffectTemplates(Engine::Scene& scene) {
    EffectTemplates out;
    // A rifle round crosses any range in a quarter second, a shell in a third.
    // Drawn larger than life, so a tracer reads at phone size.
    out.Bullet = &MakeBullet(scene, "Bullet", 4.0f, 2.2f);
    out.TankShell = &MakeBullet(scene, "TankShell", 3.0f, 4.0f);

    Engine::GameObject& impact = EffectTemplate(scene, "Impact");
    out.Impact = &impact.AddComponent<Visual::Explosion>();
    Visual::EffectLooks::HitSpark(impact);

    Engine::GameObject& blast = EffectTemplate(scene, "TankImpact");
    out.TankImpact = &blast.AddComponent<Visual::Explosion>();
    Visual::EffectLooks::Explosion(blast, 1.6f);

    Engine::GameObject& puff = EffectTemplate(scene, "Puff");
    Visual::EffectLooks::Puff(puff, Visual::Rgb(236, 232, 222, 0.9f));
    // The puff has no Explosion component, so it carries its own timer of 1.2 seconds.
    puff.AddComponent<Misc::DestroyAfterTime>().Delay = 1.2f;
    out.Puff = &puff;
    return out;
}

}  // namespace Korvane::Scenes
