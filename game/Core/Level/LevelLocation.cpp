/*
 * Redirects every reference a location holds through the given map; a reference field added to the
 * class needs its line here too, or it is left unmapped.
 */
#include "game/Core/Level/LevelLocation.h"

#include "game/Core/Enemies/EnemySpawnPoint.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Obstacles/ObstacleSpawnZone.h"

namespace Korvane::Core {

void LevelLocation::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(StartAnchor);
    map.Remap(EndAnchor);
    map.Remap(CameraTargetPoint);
    for (auto& point : EnemySpawnPoints)
        map.Remap(point);
    map.Remap(FinishLine);
    map.Remap(ObstacleSpawnZone);
}

}  // namespace Korvane::Core
