#pragma once
// The special-unit button: calls the ninja, free of energy, once per level.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace Engine {
class Button;
}

namespace Korvane::Core {
class LevelDispatcher;
class PlayerUnitSpawner;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class SpecialUnitScreenView : public Engine::Component {
public:
    Engine::Ref<Engine::Button> specialUnitSpawnButton;
    Engine::Ref<Core::PlayerUnitSpawner> unitSpawner;
    Engine::Ref<Core::LevelDispatcher> levelDispatcher;

    /// Calls the ninja and rests the button until the next level start; nothing once the level
    /// has ended.
    void SpawnUnit();

protected:
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::ReferenceMap& map) override {
        map.Remap(specialUnitSpawnButton);
    }

private:
    Engine::EventToken _startedToken;
};

}  // namespace Korvane::Visual
