#include "game/Core/Level/CameraMovement.h"

#include "engine/core/Errors.h"
#include "engine/tween/Tweens.h"
#include "game/Core/Level/LevelDispatcher.h"

namespace Korvane::Core {

void CameraMovement::OnEnable() {
    if (!LevelDispatcher) throw Engine::SetupError("CameraMovement: no LevelDispatcher");
    _spawnedToken = LevelDispatcher->OnLevelSpawned.Add([this](LevelLocation& l) { MoveTo(l); });
}

void CameraMovement::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get()) dispatcher->OnLevelSpawned.Remove(_spawnedToken);
}

glm::vec3 CameraMovement::GoalFor(const glm::vec3& target) const {
    glm::vec3 camera = transform().Position();
    glm::vec3 forward = transform().Forward();
    float height = camera.y - target.y;
    // Back off along the view direction on the ground plane, so the point stays in view.
    glm::vec3 offset = -height * forward;
    offset.y = 0.0f;
    return {target.x + offset.x, camera.y, target.z + offset.z};
}

void CameraMovement::MoveTo(LevelLocation& location) {
    if (!location.CameraTargetPoint)
        throw Engine::SetupError("CameraMovement: location has no camera point");
    glm::vec3 goal = GoalFor(location.CameraTargetPoint->transform().Position());
    // A move already running is not stopped: both ease towards their goals.
    Engine::Tweens::Move(transform(), goal, MOVE_DURATION).SetEase(Engine::Ease::OutCubic);
}

}  // namespace Korvane::Core
