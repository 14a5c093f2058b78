#pragma once
// Wires the battle systems together when the battle scene starts.

#include <memory>

#include "engine/scene/Component.h"

namespace Korvane::Core {

class UnitFactory;
class UnitsGlobalState;

class GameInit : public Engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    GameInit() = default;
    GameInit(const GameInit& other) : Component(other), UnitsGlobalState(other.UnitsGlobalState) {}
    ~GameInit() override;

    Engine::Ref<Korvane::Core::UnitsGlobalState> UnitsGlobalState;

    /// The single unit registry of the scene.
    UnitFactory* Factory() const { return _factory.get(); }

protected:
    void Awake() override;

private:
    void InitSystems();

    std::unique_ptr<UnitFactory> _factory;
};

}  // namespace Korvane::Core
