#pragma once
// The battle scene's interface: the canvas and the unit-selection bar.

#include "engine/scene/GameObject.h"

namespace Korvane::Visual {
class BattleMenus;
}

namespace Korvane::Core {
class LevelDispatcher;
class PlayerEnergy;
class PlayerUnitSpawner;
class UnitGroupSelectView;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Scenes {

/// Canvas units: a portrait phone of 1080 x 1920.
inline constexpr float REFERENCE_WIDTH = 1080.0f;
inline constexpr float REFERENCE_HEIGHT = 1920.0f;

Engine::GameObject& BuildCanvas(Engine::Scene& scene);

/// Three buttons (Barricade, Melee, Ranged) along the bottom edge.
Core::UnitGroupSelectView& BuildSelectionBar(Engine::GameObject& canvas,
                                             Core::UnitsDataProvider& units,
                                             Core::PlayerUnitSpawner& spawner,
                                             Core::PlayerEnergy& energy);

/// The main menu with its start control and the result panel with its continue control.
Visual::BattleMenus& BuildMenus(Engine::GameObject& canvas, Core::LevelDispatcher& dispatcher);

}  // namespace Korvane::Scenes
