/*
 * Derives the light's direction from its object's current forward axis.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/scene/Transform.h"

namespace Engine {

glm::vec3 DirectionalLight::Direction() const {
    return glm::normalize(transform().Forward());
}

}  // namespace Engine
