#pragma once
// A fighter on the battlefield of either team: health, target, attacks on a cooldown, and the
// behaviour state it runs five times a second.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Core/Level/Teams.h"
#include "game/Core/States/IUnitState.h"
#include "game/Misc/Timer.h"

namespace Engine {
class NavAgent;
}

namespace Korvane::Core {

class UnitConfig;
class UnitFactory;
class UnitBattleStatsConfig;

class UnitBehaviour : public Engine::Component {
public:
    static constexpr float STATE_INTERVAL = 0.2f;

    UnitBehaviour() = default;
    UnitBehaviour(const UnitBehaviour& other);
    ~UnitBehaviour() override;

    /// The configuration of the unit's kind; set on the template, shared by its copies.
    UnitConfig* Config = nullptr;
    /// The foe being fought; reads empty once the foe's object is gone.
    Engine::Ref<UnitBehaviour> TargetEnemy;

    static inline Engine::Event<UnitBehaviour&, bool> OnDied;
    static inline Engine::Event<UnitBehaviour&> OnRemoved;
    Engine::Event<> OnTookDamage;
    Engine::Event<> OnAttacking;
    Engine::Event<> OnAttacked;

    void Init(UnitFactory& factory, Korvane::Core::Team team, int level, int winsInARow);
    void SetTarget(const glm::vec3& position);
    void SetFinalDestination(const glm::vec3& position) { _destination = position; }
    void ApplyDamage(float amount, bool isDamageByBomb);
    bool TryAttack();
    void SetState(std::shared_ptr<IUnitState> state) { _state = std::move(state); }
    void Remove();
    void DieFromBomb() { ApplyDamage(_health, true); }
    /// One frame later, switches the unit's per-frame work and its agent off (true) or on.
    void Freeze(bool freeze);

    Korvane::Core::Team Team() const { return _team; }
    UnitFactory* Factory() const { return _factory; }
    IUnitState* SearchState() const { return _searchState.get(); }
    IUnitState* AttackState() const { return _attackState.get(); }
    const std::shared_ptr<IUnitState>& SearchStatePtr() const { return _searchState; }
    const std::shared_ptr<IUnitState>& AttackStatePtr() const { return _attackState; }
    IUnitState* CurrentState() const { return _state.get(); }
    const glm::vec3& Destination() const { return _destination; }
    bool IsAlive() const { return _health > 0.0f; }
    float Health() const { return _health; }
    float CurrentSpeed() const;
    bool IsAttacking() const { return _attackCooldown > 0.0f; }
    int Level() const { return _level; }
    int WinsInARow() const { return _winsInARow; }
    Engine::NavAgent* Agent() const;
    const UnitBattleStatsConfig& BattleConfig() const;
    glm::vec3 Position() const { return transform().Position(); }
    /// Order of registration in the factory; the foe search breaks ties by it.
    std::uint64_t RegistryOrder() const { return _registryOrder; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    /// Extra effects of an attack before the target's damage (the tank's splash).
    virtual void ApplyDamageEffects() {}
    /// Each class makes its two states bound to itself.
    virtual void MakeStates() = 0;
    float Damage() const;

    std::shared_ptr<IUnitState> _searchState;
    std::shared_ptr<IUnitState> _attackState;
    float _health = 0.0f;

private:
    friend class UnitFactory;
    Engine::Routine FreezeNextFrame(bool freeze);

    Engine::Ref<Engine::NavAgent> _agent;
    Korvane::Core::Team _team = Korvane::Core::Team::Player;
    UnitFactory* _factory = nullptr;
    glm::vec3 _destination{0.0f};
    float _attackCooldown = 0.0f;
    float _speed = 0.0f;
    int _level = 1;
    int _winsInARow = 0;
    std::shared_ptr<IUnitState> _state;
    Misc::Timer _timer;
    std::uint64_t _registryOrder = 0;
    UnitFactory* _registeredIn = nullptr;  // while in a registry
};

}  // namespace Korvane::Core
