#pragma once
// Drives a soldier's animation from its unit: walking and attacking booleans every frame, a
// flinch when hit, and at the level's end the victory or defeat pose, with the unit stopped
// where it stands.

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Korvane::Core {
class IUnitState;
class UnitBehaviour;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class UnitAnimation : public Engine::Component {
public:
    static constexpr const char* MOVE_STATE = "IsMoving";
    static constexpr const char* ATTACK_STATE = "IsAttacking";
    static constexpr const char* VICTORY_STATE = "Victory_{0}";
    static constexpr const char* DEFEAT_STATE = "Defeat_{0}";
    static constexpr const char* HIT_STATE = "Hit";
    /// Slower than this counts as standing: crowd steering leaves a standing unit drifting by
    /// centimetres a second, which would otherwise walk it on the spot.
    static constexpr float MOVING_SPEED = 0.1f;

    Engine::Ref<Core::UnitBehaviour> UnitBehaviour;
    Engine::Ref<Engine::Animator> AnimationControl;

protected:
    /// Throws SetupError when a reference is not set.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void TriggerLastState(const char* format, int value);
    void OnTookDamage();

    Engine::Ref<Core::UnitBehaviour> _subscribed;
    Engine::EventToken _damageToken;
    // Looked up once per controller: the booleans are set every frame.
    const Engine::AnimatorController* _controller = nullptr;
    int _moveIndex = -1;
    int _attackIndex = -1;
    const Core::IUnitState* _lastState = nullptr;
};

}  // namespace Korvane::Visual
