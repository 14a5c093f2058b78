#pragma once
// The battle scene: its systems, camera, interface, and the templates of units and locations.

#include <string>

#include "engine/scene/Scene.h"

namespace Engine {
class Runtime;
}

namespace Korvane {
struct GameAssets;
}

namespace Korvane::Scenes {

inline constexpr const char* BATTLE_SCENE_NAME = "Battle";

/// Assembles the battle scene into `scene` from the run's assets.
void BuildBattleScene(Engine::Scene& scene, GameAssets& assets);

/// Adds the battle scene to the runtime's build list, loads it and returns it.
Engine::Scene& LoadBattleScene(Engine::Runtime& runtime, GameAssets& assets);

}  // namespace Korvane::Scenes
