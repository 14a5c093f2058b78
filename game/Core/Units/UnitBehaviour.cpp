/*
 * Drives one unit: a timer ticked in Update runs the current state, and states act on the unit
 * through calls such as SetTarget and TryAttack. Init has to supply level and win streak before
 * Start, which derives the health from them. Health at or below zero marks the unit as dead while
 * its object awaits destruction.
 */
#include "game/Core/Units/UnitBehaviour.h"

#include <glm/geometric.hpp>

#include "engine/core/Errors.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Units/UnitFactory.h"

namespace Korvane::Core {

// States are bound to their unit: a copy makes its own in Awake.
UnitBehaviour::UnitBehaviour(const UnitBehaviour& other)
    : Component(other), Config(other.Config), _team(other._team) {}

UnitBehaviour::~UnitBehaviour() = default;

void UnitBehaviour::Awake() {
    _agent = GetComponent<Engine::NavAgent>();
    MakeStates();
    _state = _searchState;
}

void UnitBehaviour::Init(UnitFactory& factory, Korvane::Core::Team team, int level,
                         int winsInARow) {
    _factory = &factory;
    _team = team;
    _level = level;
    _winsInARow = winsInARow;
}

void UnitBehaviour::Start() {
    if (!Config || !Config->BattleStatsConfig())
        throw Engine::SetupError("UnitBehaviour: no Config on " + gameObject().Name());
    if (!_agent) throw Engine::SetupError("UnitBehaviour: no NavAgent on " + gameObject().Name());
    _timer = Misc::Timer(STATE_INTERVAL, true, [this] {
        if (_state) _state->Update();
    });
    _health = BattleConfig().GetHealth(_level, _winsInARow);
    // Remembered because TryAttack sets the agent's speed to zero, and Update needs the original
    // value to restore it.
    _speed = _agent->Speed();
}

void UnitBehaviour::Update() {
    float dt = Engine::Time::DeltaTime();
    _timer.Tick(dt);
    // Counts below zero freely; only the sign matters. After an attack with a 1 second cooldown,
    // the unit stands still until this has used up that second.
    _attackCooldown -= dt;
    if (_attackCooldown <= 0.0f)
        if (Engine::NavAgent* agent = _agent.Get()) agent->SetSpeed(_speed);
}

Engine::NavAgent* UnitBehaviour::Agent() const {
    return _agent.Get();
}

const UnitBattleStatsConfig& UnitBehaviour::BattleConfig() const {
    return *Config->BattleStatsConfig();
}

float UnitBehaviour::Damage() const {
    return BattleConfig().GetDamage(_level, _winsInARow);
}

float UnitBehaviour::CurrentSpeed() const {
    Engine::NavAgent* agent = _agent.Get();
    return agent ? glm::length(agent->Velocity()) : 0.0f;
}

void UnitBehaviour::SetTarget(const glm::vec3& position) {
    if (Engine::NavAgent* agent = _agent.Get()) agent->SetDestination(position);
}

void UnitBehaviour::ApplyDamage(float amount, bool isDamageByBomb) {
    // A dead unit's object lives until the frame ends, so further hits can still arrive; without
    // this guard OnDied would be raised again.
    if (_health <= 0.0f) return;
    _health -= amount;
    OnTookDamage.Raise();
    if (_health > 0.0f) return;
    OnDied.Raise(*this, isDamageByBomb);
    Engine::Destroy(&gameObject());
}

bool UnitBehaviour::TryAttack() {
    UnitBehaviour* target = TargetEnemy.Get();
    if (!target || _attackCooldown > 0.0f) return false;
    OnAttacking.Raise();
    // Runs before the direct hit and may kill the target, which is why the target is fetched again
    // afterwards.
    ApplyDamageEffects();
    // The target may be gone from the registry after the splash; its object stays till frame end.
    if ((target = TargetEnemy.Get())) target->ApplyDamage(Damage(), false);
    _attackCooldown = BattleConfig().AttackCooldown;
    if (Engine::NavAgent* agent = _agent.Get()) agent->SetSpeed(0.0f);
    OnAttacked.Raise();
    return true;
}

void UnitBehaviour::Remove() {
    // Zero health makes any later ApplyDamage return at once, so a removed unit raises OnRemoved
    // but never OnDied as well.
    _health = 0.0f;
    OnRemoved.Raise(*this);
    Engine::Destroy(&gameObject());
}

// A unit destroyed by other means (a scene reload) must not stay registered.
void UnitBehaviour::OnDestroy() {
    if (_registeredIn) _registeredIn->Forget(*this);
}

void UnitBehaviour::Freeze(bool freeze) {
    StartRoutine(FreezeNextFrame(freeze));
}

Engine::Routine UnitBehaviour::FreezeNextFrame(bool freeze) {
    // The switch takes effect one frame after the request, and the behaviour and its agent change
    // together so that neither runs without the other.
    co_await Engine::NextFrame{};
    SetEnabled(!freeze);
    if (Engine::NavAgent* agent = _agent.Get()) agent->SetEnabled(!freeze);
}

}  // namespace Korvane::Core
