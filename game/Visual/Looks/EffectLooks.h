#pragma once
// Ready-made effects of the battle built from particles: the bomb's explosion, the puff where
// a unit is placed or falls, a muzzle flash, and the look of a flying bullet.
//
// Each builder adds a child to `parent` and returns its root effect: playing it plays the
// child effects too. Effects play when their object is first activated, so a copied template
// goes off where it is created.

#include <glm/glm.hpp>

#include "engine/fx/ParticleEffect.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Visual {

class EffectLooks {
public:
    /// Fire, smoke and debris, about `radius` world units across.
    static Engine::ParticleEffect& Explosion(Engine::GameObject& parent, float radius = 4.0f);
    /// A soft ring of puffs rising from the ground, in `color`.
    static Engine::ParticleEffect& Puff(Engine::GameObject& parent, const glm::vec4& color);
    static Engine::ParticleEffect& MuzzleFlash(Engine::GameObject& parent);
    /// A quick star of white-hot sparks where a blow lands.
    static Engine::ParticleEffect& HitSpark(Engine::GameObject& parent);
    /// A glowing slug pointing along +z; not an effect, just its look (a renderer).
    static Engine::GameObject& BulletLook(Engine::GameObject& parent);
};

}  // namespace Korvane::Visual
