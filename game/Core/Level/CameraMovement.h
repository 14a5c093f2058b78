#pragma once
// Glides the camera to each new location, keeping its height and orientation.

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace Korvane::Core {

class LevelDispatcher;
class LevelLocation;

class CameraMovement : public Engine::Component {
public:
    static constexpr float MOVE_DURATION = 2.0f;

    Engine::Ref<Korvane::Core::LevelDispatcher> LevelDispatcher;

    /// Where the camera goes for a location's camera point, from where it stands now.
    glm::vec3 GoalFor(const glm::vec3& cameraTarget) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveTo(LevelLocation& location);
    Engine::EventToken _spawnedToken;
};

}  // namespace Korvane::Core
