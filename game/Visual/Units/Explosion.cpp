/*
 * Moves the effect to its target and schedules its owner's destruction after a fixed delay.
 */
#include "game/Visual/Units/Explosion.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Visual {

void Explosion::Init(const glm::vec3& target) {
    transform().SetPosition(target);
    Engine::Destroy(&Owner(), DESTROY_DELAY);
}

}  // namespace Korvane::Visual
