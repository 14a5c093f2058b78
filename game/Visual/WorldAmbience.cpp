/*
 * Listens for level spawns while enabled and applies the palette of the spawned location's world
 * to the render settings and the sun. Enabling without a dispatcher throws.
 */
#include "game/Visual/WorldAmbience.h"

#include "engine/core/Errors.h"
#include "engine/platform/Runtime.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Visual/Looks/WorldPalette.h"

namespace Korvane::Visual {

void WorldAmbience::OnEnable() {
    if (!LevelDispatcher) throw Engine::SetupError("WorldAmbience: no LevelDispatcher");
    // The handler captures this, so OnDisable needs the token to remove it again.
    _spawnedToken = LevelDispatcher->OnLevelSpawned.Add([this](Core::LevelLocation& location) {
        WorldPalette::Apply(location.World,
                            Engine::Runtime::Current().Service<Engine::RenderSettings>(),
                            Sun.Get());
    });
}

void WorldAmbience::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get()) dispatcher->OnLevelSpawned.Remove(_spawnedToken);
}

}  // namespace Korvane::Visual
