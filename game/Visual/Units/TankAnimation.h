#pragma once
// Drives the tank's animation from its unit with triggers: rolling, firing, an idle look round
// now and then, a rock when hit, and its closing pose at the level's end, the tank stopped
// where it stands.

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Korvane::Core {
class IUnitState;
class UnitBehaviour;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class TankAnimation : public Engine::Component {
public:
    static constexpr const char* MOVE_STATE = "MoveForwStart";
    static constexpr const char* ATTACK_STATE = "Idle1";
    static constexpr const char* VICTORY_STATE = "Idle3";
    static constexpr const char* DEFEAT_STATE = "Idle{0}";
    static constexpr const char* IDLE_STATE = "Idle{0}";
    static constexpr const char* HIT_STATE = "Hit";
    /// Chance per frame, standing and not fighting, of an idle look round.
    static constexpr double IDLE_CHANCE = 0.001;

    Engine::Ref<Core::UnitBehaviour> UnitBehaviour;
    Engine::Ref<Engine::Animator> AnimationControl;

protected:
    /// Throws SetupError when a reference is not set.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void TriggerLastState(const std::string& trigger);

    // Its own source, seeded from the shared one when created: the per-frame draw leaves the
    // shared sequence alone.
    Engine::SeededRandom _random{0};
    Engine::Ref<Core::UnitBehaviour> _subscribed;
    Engine::EventToken _damageToken;
    const Core::IUnitState* _lastState = nullptr;
};

}  // namespace Korvane::Visual
