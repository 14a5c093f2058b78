#pragma once
// A trigger volume in the level: tells the bonus plane that an enemy has come near.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane::Core {

class PlaneCollider : public Engine::Component {
public:
    static inline Engine::Event<> OnEntered;

protected:
    void OnTriggerEnter(Engine::BoxCollider& other) override;
};

}  // namespace Korvane::Core
