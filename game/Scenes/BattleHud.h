#pragma once
// The battle scene's interface: canvas, in-game menu (HUD and selection bar), main menu, result
// panel, wave warning and the floating reward label.

#include "engine/scene/GameObject.h"

namespace Engine {
class Camera;
}

namespace Korvane::Core {
class EnemySpawner;
class LevelDispatcher;
class PlayerEnergy;
class PlayerEnergyKillReward;
class PlayerUnitSpawner;
class UnitGroupSelectView;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Scenes {

/// Canvas units: a portrait phone of 1080 x 1920.
inline constexpr float REFERENCE_WIDTH = 1080.0f;
inline constexpr float REFERENCE_HEIGHT = 1920.0f;

/// What the interface shows and drives.
struct HudSystems {
    Core::LevelDispatcher& dispatcher;
    Core::PlayerEnergy& energy;
    Core::PlayerEnergyKillReward& killReward;
    Core::EnemySpawner& enemies;
    Core::PlayerUnitSpawner& spawner;
    Core::UnitsDataProvider& units;
    Engine::Camera& camera;
};

/// Builds the whole interface on a new canvas.
void BuildInterface(Engine::Scene& scene, const HudSystems& systems);

}  // namespace Korvane::Scenes
