#include "game/Core/Level/GameInit.h"

#include "engine/core/Errors.h"
#include "engine/time/Time.h"
#include "game/Core/States/UnitsGlobalState.h"
#include "game/Core/Units/UnitFactory.h"

namespace Korvane::Core {

GameInit::~GameInit() = default;

void GameInit::Awake() {
    Engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    InitSystems();
}

void GameInit::InitSystems() {
    _factory = std::make_unique<UnitFactory>();
    if (!UnitsGlobalState) throw Engine::SetupError("GameInit: no UnitsGlobalState");
    UnitsGlobalState->Init(*_factory);
}

}  // namespace Korvane::Core
