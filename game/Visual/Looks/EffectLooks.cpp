/*
 * Builds short particle bursts and a bullet shape out of fixed settings. Each particle builder
 * makes a named pivot at the parent's origin, fills in a settings struct and attaches an effect
 * made from it. The explosion stacks three such effects, deriving the later two from the first
 * one's settings, while the bullet is a plain primitive with no particles.
 */
#include "game/Visual/Looks/EffectLooks.h"

#include "game/Visual/Looks/LookKit.h"

namespace Korvane::Visual {

using Engine::GameObject;
using Engine::ParticleEffect;
using Engine::ParticleSettings;
using Engine::PrimitiveKind;

ParticleEffect& EffectLooks::Explosion(GameObject& parent, float radius) {
    GameObject& root = LookKit::Pivot(parent, "Explosion", glm::vec3(0.0f));
    ParticleSettings fire;
    fire.duration = 0.2f;
    fire.burst = 40;
    fire.lifetimeMin = 0.35f;
    fire.lifetimeMax = 0.7f;
    // Speeds and sizes scale with the radius, while lifetimes and gravity stay fixed. The default
    // radius of 4 gives speeds from 2.4 to 5.6.
    fire.speedMin = radius * 0.6f;
    fire.speedMax = radius * 1.4f;
    fire.spreadDegrees = 100.0f;
    fire.gravity = {0, -2, 0};
    fire.drag = 0.9f;
    fire.emitRadius = radius * 0.1f;
    fire.sizeStart = radius * 0.28f;
    fire.sizeEnd = radius * 0.05f;
    fire.colorStart = Rgb(255, 230, 120);
    fire.colorEnd = Rgb(230, 70, 20, 0.0f);
    ParticleEffect& effect = root.AddComponent<ParticleEffect>(fire);

    // Starts as a copy of the fire, so the duration, spread, drag and emit radius set above also
    // shape the smoke. Changing them there changes both.
    ParticleSettings smoke = fire;
    smoke.burst = 16;
    smoke.lifetimeMin = 0.8f;
    smoke.lifetimeMax = 1.4f;
    smoke.speedMin = radius * 0.2f;
    smoke.speedMax = radius * 0.5f;
    // Upward gravity makes the smoke drift up, where the fire and debris are pulled down.
    smoke.gravity = {0, 1.5f, 0};
    smoke.sizeStart = radius * 0.2f;
    smoke.sizeEnd = radius * 0.45f;
    smoke.colorStart = Rgb(90, 86, 84, 0.8f);
    smoke.colorEnd = Rgb(150, 146, 140, 0.0f);
    smoke.unlit = false;
    LookKit::Pivot(root, "Smoke", glm::vec3(0.0f)).AddComponent<ParticleEffect>(smoke);

    // Copied from the fire rather than the smoke, which keeps the fire's faster speed range for
    // the chunks. Heavy gravity and low drag then bring them down in an arc.
    ParticleSettings debris = fire;
    debris.burst = 14;
    debris.lifetimeMin = 0.6f;
    debris.lifetimeMax = 1.0f;
    debris.spreadDegrees = 60.0f;
    debris.gravity = {0, -18, 0};
    debris.drag = 0.1f;
    debris.sizeStart = debris.sizeEnd = radius * 0.06f;
    debris.colorStart = debris.colorEnd = Rgb(60, 50, 44);
    debris.shape = PrimitiveKind::Box;
    debris.unlit = false;
    LookKit::Pivot(root, "Debris", glm::vec3(0.0f)).AddComponent<ParticleEffect>(debris);
    return effect;
}

ParticleEffect& EffectLooks::Puff(GameObject& parent, const glm::vec4& color) {
    GameObject& root = LookKit::Pivot(parent, "Puff", glm::vec3(0.0f));
    ParticleSettings s;
    s.duration = 0.1f;
    s.burst = 14;
    s.lifetimeMin = 0.4f;
    s.lifetimeMax = 0.7f;
    s.speedMin = 1.5f;
    s.speedMax = 2.5f;
    s.spreadDegrees = 80.0f;
    s.gravity = {0, 0.5f, 0};
    s.drag = 0.95f;
    s.emitRadius = 0.3f;
    s.sizeStart = 0.35f;
    s.sizeEnd = 0.1f;
    s.colorStart = color;
    // Keeps the hue and takes alpha to zero, so the puff fades without shifting colour. The alpha
    // passed in counts only at the start.
    s.colorEnd = glm::vec4(glm::vec3(color), 0.0f);
    s.unlit = false;
    return root.AddComponent<ParticleEffect>(s);
}

ParticleEffect& EffectLooks::MuzzleFlash(GameObject& parent) {
    GameObject& root = LookKit::Pivot(parent, "MuzzleFlash", glm::vec3(0.0f));
    ParticleSettings s;
    s.duration = 0.05f;
    s.burst = 6;
    s.lifetimeMin = 0.06f;
    s.lifetimeMax = 0.12f;
    s.speedMin = 1.0f;
    s.speedMax = 3.0f;
    s.spreadDegrees = 25.0f;
    s.gravity = glm::vec3(0.0f);
    s.emitRadius = 0.02f;
    s.sizeStart = 0.16f;
    s.sizeEnd = 0.02f;
    s.colorStart = Rgb(255, 246, 170);
    s.colorEnd = Rgb(255, 160, 40, 0.0f);
    // The cone points along the object's up axis: turn it to face forward.
    root.GetTransform().SetLocalEulerAngles({90, 0, 0});
    return root.AddComponent<ParticleEffect>(s);
}

ParticleEffect& EffectLooks::HitSpark(GameObject& parent) {
    GameObject& root = LookKit::Pivot(parent, "HitSpark", glm::vec3(0.0f));
    ParticleSettings s;
    s.duration = 0.05f;
    s.burst = 12;
    s.lifetimeMin = 0.12f;
    s.lifetimeMax = 0.25f;
    s.speedMin = 3.0f;
    s.speedMax = 6.0f;
    s.spreadDegrees = 180.0f;
    s.gravity = {0, -4, 0};
    s.drag = 0.9f;
    s.emitRadius = 0.05f;
    s.sizeStart = 0.2f;
    s.sizeEnd = 0.03f;
    s.colorStart = Rgb(255, 255, 230);
    s.colorEnd = Rgb(255, 190, 60, 0.0f);
    return root.AddComponent<ParticleEffect>(s);
}

GameObject& EffectLooks::BulletLook(GameObject& parent) {
    // The capsule's long axis is y, so the 90 degree turn about x lays it along z.
    return LookKit::Part(parent, "Slug", PrimitiveKind::Capsule, glm::vec3(0.0f),
                         {0.08f, 0.12f, 0.08f}, LookKit::Paint(Rgb(255, 236, 140), true),
                         {90, 0, 0});
}

}  // namespace Korvane::Visual
