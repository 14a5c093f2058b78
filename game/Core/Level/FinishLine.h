#pragma once
// The defeat trigger of a location: the first enemy unit that reaches it loses the level.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class BoxCollider;
}

namespace Korvane::Core {

class LevelDispatcher;

class FinishLine : public Engine::Component {
public:
    /// Arms the trigger at every level start until the finish line is destroyed.
    void Init(LevelDispatcher& levelDispatcher);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::BoxCollider& other) override;

private:
    Engine::Ref<Engine::BoxCollider> _collider;
    Engine::Ref<LevelDispatcher> _levelDispatcher;
    Engine::EventToken _startedToken;
};

}  // namespace Korvane::Core
