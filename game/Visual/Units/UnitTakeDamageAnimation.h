#pragma once
// Flashes the unit's figure in a colour when it is hit: the colour at once, held for half of
// Duration, then faded back over the other half. A new hit restarts the flash; the colour
// never stays behind.
//
// Placed on the figure's main renderer; it colours that renderer's own material instance,
// which the figure's other cloth parts follow, so no other unit changes colour.

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Core {
class UnitBehaviour;
}

namespace Korvane::Visual {

class UnitTakeDamageAnimation : public Engine::Component {
public:
    Engine::Ref<Core::UnitBehaviour> Unit;
    glm::vec4 OnHitColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Seconds, game time.
    float Duration = 0.3f;

    const glm::vec4& DefaultColor() const { return _defaultColor; }

protected:
    /// Throws SetupError without a MeshRenderer on this object.
    void Awake() override;
    /// Throws SetupError when Unit is not set.
    void OnEnable() override;
    /// Stops a flash and puts the colour back.
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override { map.Remap(Unit); }

private:
    void Flash();

    std::shared_ptr<Engine::Material> _material;
    glm::vec4 _defaultColor{1.0f};
    Engine::Sequence _animation;
    Engine::Ref<Core::UnitBehaviour> _subscribed;
    Engine::EventToken _token;
};

}  // namespace Korvane::Visual
