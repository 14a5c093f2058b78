#pragma once
// The scene the game starts in: a loading screen that brings the battle scene in over itself
// (reading the game's data, assembling the battle, building the first location's navigation
// mesh), then fades out.

#include "engine/scene/Scene.h"

namespace Engine {
class Runtime;
}

namespace Korvane::Scenes {

inline constexpr const char* LOADER_SCENE_NAME = "Loader";

/// Builds the loading screen into `scene`.
void BuildLoaderScene(Engine::Scene& scene);

/// Registers the loader and the battle scene with the battle's loading work, and loads the
/// loader. Reloading the active scene later (clearing all data) starts through it again.
Engine::Scene& StartThroughLoader(Engine::Runtime& runtime);

/// True once the battle scene has been assembled into `scene`.
bool IsBattleLoaded(const Engine::Scene& scene);

}  // namespace Korvane::Scenes
