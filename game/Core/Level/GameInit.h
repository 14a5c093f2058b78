#pragma once
// Wires the battle systems together when the battle scene starts.

#include <memory>

#include "engine/scene/Component.h"

namespace Korvane::Core {

class BombService;
class EnemySpawner;
class PlayerUnitSpawner;
class Tutorial;
class UnitFactory;
class UnitsDataProvider;
class UnitsGlobalState;

class GameInit : public Engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    ~GameInit() override;

    Engine::Ref<Korvane::Core::PlayerUnitSpawner> PlayerUnitSpawner;
    Engine::Ref<Korvane::Core::EnemySpawner> EnemySpawner;
    Engine::Ref<Korvane::Core::UnitsDataProvider> UnitsDataProvider;
    Engine::Ref<Korvane::Core::UnitsGlobalState> UnitsGlobalState;
    Engine::Ref<Korvane::Core::Tutorial> Tutorial;
    Engine::Ref<Korvane::Core::BombService> BombService;

    /// The single unit registry of the scene.
    UnitFactory* Factory() const { return _factory.get(); }

protected:
    void Awake() override;

private:
    void InitSystems();

    std::unique_ptr<UnitFactory> _factory;
};

}  // namespace Korvane::Core
