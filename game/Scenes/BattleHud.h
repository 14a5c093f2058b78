#pragma once
// The battle scene's interface: canvas, in-game menu (HUD and selection bar), main menu, victory
// and defeat panels, wave warning and the floating reward label.

#include <vector>

#include "engine/scene/GameObject.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Engine {
class Camera;
}

namespace Korvane::Core {
class EnemySpawner;
class LevelDispatcher;
class LevelLocationsConfig;
class PlayerEnergy;
class PlayerEnergyKillReward;
class PlayerUnitSpawner;
class PlayerWallet;
struct RewardConfig;
class UnitGroupSelectView;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Scenes {

using Panels::REFERENCE_HEIGHT;
using Panels::REFERENCE_WIDTH;

/// What the interface shows and drives.
struct HudSystems {
    Core::LevelDispatcher& dispatcher;
    Core::PlayerEnergy& energy;
    Core::PlayerEnergyKillReward& killReward;
    Core::EnemySpawner& enemies;
    Core::PlayerUnitSpawner& spawner;
    Core::UnitsDataProvider& units;
    Core::PlayerWallet& wallet;
    const Core::RewardConfig& rewards;
    Engine::Camera& camera;
    /// Every location catalogue levels may be built from: the normal one and tutorial mode's.
    std::vector<Core::LevelLocationsConfig*> locationCatalogues;
};

/// What later screens are built into.
struct InterfaceParts {
    Engine::GameObject& canvas;
    Engine::GameObject& inGameMenu;
    Core::UnitGroupSelectView& bar;
    /// Where the tutorials' hand points from: over the battle and the main menu, under the shop,
    /// the result panels and every popup, which cover what it points at.
    Engine::GameObject& guideLayer;
};

/// Builds the whole interface on a new canvas.
InterfaceParts BuildInterface(Engine::Scene& scene, const HudSystems& systems);

}  // namespace Korvane::Scenes
