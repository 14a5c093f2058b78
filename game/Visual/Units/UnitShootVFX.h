#pragma once
// Creates the unit's shot (a bullet, an impact) at this point of its figure each time it
// attacks, and tells it where the target stands.

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Visual/Units/UnitAttackEffect.h"

namespace Korvane::Core {
class UnitBehaviour;
}

namespace Korvane::Visual {

class UnitShootVFX : public Engine::Component {
public:
    Engine::Ref<Core::UnitBehaviour> Unit;
    /// The effect template.
    Engine::Ref<UnitAttackEffect> Effect;
    /// Added to the target's position (which is at its feet): shots aim at the body.
    glm::vec3 TargetOffset{0.0f};

protected:
    /// Throws SetupError when a reference is not set.
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Shoot();

    Engine::Ref<Core::UnitBehaviour> _subscribed;
    Engine::EventToken _token;
};

}  // namespace Korvane::Visual
