#pragma once
// The colours and light of each world (City, Winter, Japan), so its ground, props and sky agree.

#include <glm/glm.hpp>

#include "game/Core/Level/LocationType.h"

namespace Engine {
class DirectionalLight;
class RenderSettings;
}  // namespace Engine

namespace Korvane::Visual {

struct WorldPalette {
    glm::vec4 ground;
    /// Where the player may place units: close to the ground, but plainly apart.
    glm::vec4 placeable;
    glm::vec4 wall;
    glm::vec4 finishLine;
    /// Props' main, second and accent colours.
    glm::vec4 primary;
    glm::vec4 secondary;
    glm::vec4 accent;
    glm::vec3 skyTop;
    glm::vec3 skyBottom;
    glm::vec3 ambient;
    glm::vec3 sunColor;
    /// The sun's Euler angles, degrees.
    glm::vec3 sunAngles;

    /// Throws ArgumentError for a value outside the enumeration.
    static const WorldPalette& Of(Core::LocationType world);
    /// Sets the sky, ambient light and sun for `world`.
    static void Apply(Core::LocationType world, Engine::RenderSettings& settings,
                      Engine::DirectionalLight* sun);
};

}  // namespace Korvane::Visual
