/*
 * Creates the one unit factory and hands it to the battle systems when its object awakes, after
 * checking that they are all assigned.
 */
#include "game/Core/Level/GameInit.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/Core/Bomb/BombService.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Enemies/EnemySpawner.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/States/UnitsGlobalState.h"
#include "game/Core/Tutorial/Tutorial.h"
#include "game/Core/Units/UnitFactory.h"

namespace Korvane::Core {

// Defined here because destroying the unique_ptr needs the full UnitFactory type, which the header
// only declares.
GameInit::~GameInit() = default;

void GameInit::Awake() {
    Engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    Engine::Log::SetStackTraceEnabled(Engine::LogKind::Plain, false);
    InitSystems();
}

void GameInit::InitSystems() {
    if (!PlayerUnitSpawner || !EnemySpawner || !UnitsDataProvider || !UnitsGlobalState ||
        !Tutorial || !BombService)
        throw Engine::SetupError("GameInit: a system reference is missing");
    // This object owns the factory, while EnemySpawner keeps a plain pointer to it and so must not
    // use it after this object is destroyed.
    _factory = std::make_unique<UnitFactory>();
    PlayerUnitSpawner->Init(*_factory);
    EnemySpawner->Init(*_factory);
    UnitsGlobalState->Init(*_factory);
    Tutorial->Init(*_factory);
    BombService->Init(*_factory);
    UnitsDataProvider->Init();
}

}  // namespace Korvane::Core
