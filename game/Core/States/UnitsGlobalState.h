#pragma once
// Puts every unit on the field into its victory or defeat state when a level ends.

#include "engine/scene/Component.h"

namespace Korvane::Core {

class LevelDispatcher;
class UnitFactory;

class UnitsGlobalState : public Engine::Component {
public:
    Engine::Ref<Korvane::Core::LevelDispatcher> LevelDispatcher;

    void Init(UnitFactory& factory) { _factory = &factory; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleLevelFinished(bool isVictory);

    UnitFactory* _factory = nullptr;
    Engine::EventToken _finishedToken;
};

}  // namespace Korvane::Core
