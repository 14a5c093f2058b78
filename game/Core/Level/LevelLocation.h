#pragma once
// The root of a battlefield location: its anchors, camera point, spawn points, finish line and
// obstacle zone.

#include <vector>

#include "engine/scene/Component.h"
#include "game/Core/Level/LocationMarkers.h"
#include "game/Core/Level/LocationType.h"

namespace Korvane {
class ObstacleSpawnZone;
}

namespace Korvane::Core {

class EnemySpawnPoint;
class FinishLine;

class LevelLocation : public Engine::Component {
public:
    int Id = 0;
    LocationType World = LocationType::City;
    Engine::Ref<LocationAnchorPoint> StartAnchor;
    Engine::Ref<LocationAnchorPoint> EndAnchor;
    Engine::Ref<Korvane::Core::CameraTargetPoint> CameraTargetPoint;
    std::vector<Engine::Ref<EnemySpawnPoint>> EnemySpawnPoints;
    Engine::Ref<Korvane::Core::FinishLine> FinishLine;
    Engine::Ref<Korvane::ObstacleSpawnZone> ObstacleSpawnZone;

    std::string ToString() const override { return Owner().Name() + " (LevelLocation)"; }

protected:
    void RemapReferences(const Engine::ReferenceMap& map) override;
};

}  // namespace Korvane::Core
