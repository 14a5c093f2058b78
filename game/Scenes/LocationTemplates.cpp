/*
 * Turns authored level data into location templates and gathers them in a catalogue.
 * BuildLocationCatalogue looks each location name up in a map and calls BuildLocationTemplate just
 * for names not yet there, so a location listed twice, or shared between catalogues, is built
 * once. BuildLocationTemplate puts navigation geometry, colliders and markers under one root,
 * links the markers into the LevelLocation and leaves the scenery to BuildLooks. Navigation,
 * collision and looks read the same authored boxes, which keeps them aligned.
 */
#include "game/Scenes/LocationTemplates.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/StaticBatcher.h"
#include "game/Core/Enemies/EnemySpawnPoint.h"
#include "game/Core/Level/FinishLine.h"
#include "game/Core/Obstacles/ObstacleSpawnZone.h"
#include "game/Core/Offers/PlaneCollider.h"
#include "game/Core/Placement/PlaceableArea.h"
#include "game/Visual/Looks/PropLooks.h"

namespace Korvane::Scenes {
namespace {

// The position is local to `parent`, so authored coordinates are relative to the location's root.
Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name,
                          const glm::vec3& position) {
    Engine::GameObject& child = parent.CreateChild(name);
    child.GetTransform().SetLocalPosition(position);
    return child;
}

// Sets the size and trigger flag but no centre, so callers put the object itself at the middle of
// the box.
Engine::BoxCollider& Box(Engine::GameObject& object, const glm::vec3& size, bool trigger = false) {
    auto& collider = object.AddComponent<Engine::BoxCollider>();
    collider.SetSize(size);
    collider.SetIsTrigger(trigger);
    return collider;
}

// Scenery gets a child of its own, so the batching at the end takes in the looks and leaves out
// the colliders and markers beside them under the root.
void BuildLooks(Engine::GameObject& root, const Core::LocationData& data) {
    Engine::GameObject& looks = root.CreateChild("Looks");
    using Visual::GroundKind;
    for (const auto& box : data.Ground)
        Visual::PropLooks::BuildGround(looks, GroundKind::Walkable, data.World, box.Center,
                                       box.Size);
    for (const auto& box : data.Placeable)
        Visual::PropLooks::BuildGround(looks, GroundKind::Placeable, data.World, box.Center,
                                       box.Size);
    for (const auto& box : data.Walls)
        Visual::PropLooks::BuildGround(looks, GroundKind::Wall, data.World, box.Center, box.Size);
    // The authored height serves the trigger; the drawn strip is flattened. A size of {10, 2, 1}
    // is drawn as {10, 0.05, 1} around the same centre.
    Visual::PropLooks::BuildGround(looks, GroundKind::FinishLine, data.World,
                                   data.FinishLine.Center,
                                   {data.FinishLine.Size.x, 0.05f, data.FinishLine.Size.z});
    for (const auto& prop : data.Props) {
        // An unknown kind stops the build, and the error names both the location and the kind so
        // the entry can be found in the level data.
        auto kind = Visual::PropLooks::Parse(prop.Kind);
        if (!kind)
            throw Engine::DataError("levels: " + data.Name + ": unknown prop kind " + prop.Kind);
        Visual::PropLooks::Build(looks, *kind, data.World, prop.Box.Center, prop.Box.Size);
    }
    // The location never moves once built: draw its scenery as one batch, shared by every copy.
    Engine::StaticBatcher::Combine(looks);
}

}  // namespace

Core::LevelLocation& BuildLocationTemplate(Engine::Scene& scene, const Core::LocationData& data,
                                           const ObstacleSpawnConfig* obstacles) {
    Engine::GameObject& root = scene.CreateTemplate(data.Name);
    auto& location = root.AddComponent<Core::LevelLocation>();
    location.Id = data.Id;
    location.World = data.World;

    // The walkable area is built into the world mesh while the location exists.
    auto& surface = root.AddComponent<Engine::NavSurface>();
    // Navigation geometry takes half extents while the colliders below take full sizes: a ground
    // box 20 wide passes 10 here and 20 there. Placeable boxes are not added, so ground that units
    // should walk on must also be listed under Ground.
    for (const auto& ground : data.Ground)
        surface.Geometry.AddGround(ground.Center, ground.Size * 0.5f);
    for (const auto& wall : data.Walls)
        surface.Geometry.AddWall(wall.Center, wall.Size * 0.5f);

    for (std::size_t i = 0; i < data.Ground.size(); ++i)
        Box(Child(root, "Ground_" + std::to_string(i), data.Ground[i].Center), data.Ground[i].Size);
    for (std::size_t i = 0; i < data.Walls.size(); ++i)
        Box(Child(root, "Wall_" + std::to_string(i), data.Walls[i].Center), data.Walls[i].Size);
    // The collider and the PlaceableArea share one object, so code that hits the collider can find
    // the marker on the collider's owner.
    for (std::size_t i = 0; i < data.Placeable.size(); ++i) {
        Engine::GameObject& area =
            Child(root, "Placeable_" + std::to_string(i), data.Placeable[i].Center);
        Box(area, data.Placeable[i].Size);
        area.AddComponent<Core::PlaceableArea>();
    }

    // The location refers to components inside its own hierarchy rather than to bare positions, so
    // the points follow the root when it is placed.
    location.StartAnchor =
        &Child(root, "StartAnchor", data.StartAnchor).AddComponent<Core::LocationAnchorPoint>();
    location.EndAnchor =
        &Child(root, "EndAnchor", data.EndAnchor).AddComponent<Core::LocationAnchorPoint>();
    location.CameraTargetPoint = &Child(root, "CameraTargetPoint", data.CameraTarget)
                                      .AddComponent<Core::CameraTargetPoint>();
    for (std::size_t i = 0; i < data.EnemySpawnPoints.size(); ++i) {
        const auto& spawn = data.EnemySpawnPoints[i];
        auto& point = Child(root, "EnemySpawnPoint_" + std::to_string(i), spawn.Position)
                          .AddComponent<Core::EnemySpawnPoint>();
        point.Width = spawn.Width;
        location.EnemySpawnPoints.emplace_back(&point);
    }
    Engine::GameObject& line = Child(root, "FinishLine", data.FinishLine.Center);
    // Armed at each level start.
    Box(line, data.FinishLine.Size, true).SetEnabled(false);
    location.FinishLine = &line.AddComponent<Core::FinishLine>();
    auto& zone = Child(root, "ObstacleSpawnZone", data.ObstacleZone.Center)
                     .AddComponent<ObstacleSpawnZone>();
    // The zone keeps this pointer without owning it, so the configuration must live for as long as
    // the zone uses it. Null means the world has no obstacle configuration.
    zone.Config = obstacles;
    location.ObstacleSpawnZone = &zone;
    // Enemies crossing it are near the player's side: the bonus plane may then offer energy.
    float nearEdge = 0.0f, width = 0.0f;
    // Finds the furthest edge along +z and the widest area. Areas centred at z -4 and 3 with
    // depths 6 and 4 have edges at -1 and 5, so nearEdge becomes 5. Both values start at 0, which
    // is also what remains when there are no placeable areas.
    for (const auto& area : data.Placeable) {
        nearEdge = std::max(nearEdge, area.Center.z + area.Size.z * 0.5f);
        width = std::max(width, area.Size.x);
    }
    // The trigger is centred 2 past that edge, reaches 2 beyond the widest area on each side and
    // spans heights 0 to 2. With an edge at 5 and a width of 10 it is 14 wide and covers z 6.5 to
    // 7.5.
    Engine::GameObject& planeTrigger = Child(root, "PlaneCollider", {0.0f, 1.0f, nearEdge + 2.0f});
    Box(planeTrigger, {width + 4.0f, 2.0f, 1.0f}, true);
    planeTrigger.AddComponent<Core::PlaneCollider>();
    BuildLooks(root, data);
    return location;
}

std::unique_ptr<Core::LevelLocationsConfig> BuildLocationCatalogue(Engine::Scene& scene,
                                                                   const Core::LevelsData& levels,
                                                                   const std::string& name,
                                                                   const ObstacleConfigs* obstacles,
                                                                   LocationTemplateMap* shared) {
    const Core::LocationCatalogueData& catalogue = levels.Catalogues.at(name);
    auto config = std::make_unique<Core::LevelLocationsConfig>();
    config->Name = catalogue.Name;
    LocationTemplateMap own;
    // Without a shared map a local one serves, which still merges repeats within this catalogue.
    // The map holds only references, so the templates stay in the scene when it goes.
    LocationTemplateMap& built = shared ? *shared : own;
    // Besides returning the template, this adds it to Locations on first sight. Base city
    // locations A, B and winter locations B, C therefore give Locations A, B, C.
    auto templateOf = [&](const std::string& location) {
        auto it = built.find(location);
        Engine::Ref<Core::LevelLocation> ref;
        if (it != built.end()) {
            ref = it->second;
        } else {
            const Core::LocationData& data = levels.Find(location);
            // Stays null when no configurations were passed or when this location's world has no
            // entry.
            const ObstacleSpawnConfig* worldObstacles = nullptr;
            if (obstacles)
                if (auto world = obstacles->find(data.World); world != obstacles->end())
                    worldObstacles = world->second.get();
            // Obstacles are applied only when a template is built. A reused one keeps its first
            // configuration, so calls that share a map should pass the same `obstacles`.
            ref = &BuildLocationTemplate(scene, data, worldObstacles);
            built.emplace(location, ref);
        }
        // Checked for reused templates too, because one taken from the shared map may still be new
        // to this catalogue.
        if (std::find(config->Locations.begin(), config->Locations.end(), ref) ==
            config->Locations.end())
            config->Locations.push_back(ref);
        return ref;
    };
    // The order of these three loops sets the order of Locations.
    for (const auto& location : catalogue.BaseCityLocations)
        config->BaseCityLocations.push_back(templateOf(location));
    for (const auto& location : catalogue.WinterLocations)
        config->WinterLocations.push_back(templateOf(location));
    for (const auto& location : catalogue.JapanLocations)
        config->JapanLocations.push_back(templateOf(location));
    for (const auto& [world, image] : catalogue.LocationSprites)
        config->locationSprites.push_back({world, image});
    return config;
}

}  // namespace Korvane::Scenes
