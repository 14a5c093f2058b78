/*
 * Simulates particles in a flat list that Update ages, moves and prunes before adding new ones.
 * Play resets the timers and fires the burst; while emitting, Update turns the rate into whole
 * particles and ends or restarts the run when the duration is over. Bursts and streams both go
 * through Emit, so the maxParticles cap holds for either. SizeOf and ColorOf derive a particle's
 * look from its age.
 */
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Engine {

// The random state is copied as well, so copies of one untouched template draw the same sequence
// unless SetSeed is called on them.
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Component(other), _settings(other._settings), _random(other._random) {}

void ParticleEffect::SetSettings(const ParticleSettings& s) {
    if (s.duration < 0 || s.burst < 0 || s.ratePerSecond < 0 || s.maxParticles < 0 ||
        s.lifetimeMin < 0 || s.lifetimeMax < s.lifetimeMin || s.speedMin < 0 ||
        s.speedMax < s.speedMin || s.sizeStart < 0 || s.sizeEnd < 0 || s.emitRadius < 0 ||
        s.drag < 0 || s.drag > 1 || s.spreadDegrees < 0 || s.spreadDegrees > 180)
        throw ArgumentError("ParticleEffect on '" + Owner().Name() +
                            "': a count, time, speed or size is negative, out of range, or its "
                            "minimum lies above its maximum");
    _settings = s;
}

void ParticleEffect::Awake() {
    if (_settings.playOnAwake) Play(false);
}

void ParticleEffect::Play(bool withChildren) {
    _emitting = true;
    _elapsed = 0.0f;
    _emitDebt = 0.0f;
    Emit(_settings.burst);
    // Skipping itself avoids a second burst, and passing false keeps children from walking their
    // own subtrees again.
    if (withChildren)
        for (ParticleEffect* child : Owner().GetComponentsInChildren<ParticleEffect>(true))
            if (child != this) child->Play(false);
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    _emitting = false;
    if (clear) _particles.clear();
    if (withChildren)
        for (ParticleEffect* child : Owner().GetComponentsInChildren<ParticleEffect>(true))
            if (child != this) child->Stop(false, clear);
}

void ParticleEffect::Emit(int count) {
    const glm::vec3 origin = transform().Position();
    const glm::quat rotation = transform().Rotation();
    // Lower bound for z below. Equal steps in z cover equal areas of a sphere, so an even draw up
    // to 1 spreads directions evenly: 180 degrees starts at -1 (the whole sphere), 0 degrees
    // leaves only straight up.
    const float cosSpread = std::cos(glm::radians(_settings.spreadDegrees));
    auto uniform = [this](float a, float b) {
        return a + (b - a) * static_cast<float>(_random.NextDouble());
    };
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _settings.maxParticles;
         ++i) {
        // A direction in the cone around the object's up axis, evenly over the sphere's cap.
        const float z = uniform(cosSpread, 1.0f);
        const float a = uniform(0.0f, glm::two_pi<float>());
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 direction = rotation * glm::vec3(r * std::cos(a), z, r * std::sin(a));
        const glm::vec3 offset =
            _settings.emitRadius > 0.0f
                ? glm::vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)) * _settings.emitRadius
                : glm::vec3(0.0f);
        _particles.push_back({origin + offset,
                              direction * uniform(_settings.speedMin, _settings.speedMax), 0.0f,
                              uniform(_settings.lifetimeMin, _settings.lifetimeMax)});
    }
}

void ParticleEffect::Update() {
    const float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;
    // Raising to dt makes drag independent of the frame rate: with drag 0.5, one step of 1 s or
    // two of 0.5 s both leave half the velocity.
    const float keep = std::pow(1.0f - _settings.drag, dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = p.velocity * keep + _settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_emitting) return;
    _elapsed += dt;
    _emitDebt += _settings.ratePerSecond * dt;
    const int due = static_cast<int>(_emitDebt);
    // The fraction carries over: 24 per second at a dt of 0.0625 owes 1.5, so one is emitted now
    // and 0.5 stays; the next frame owes 2.0.
    _emitDebt -= static_cast<float>(due);
    Emit(due);
    if (_elapsed >= _settings.duration) {
        if (_settings.looping) {
            _elapsed = 0.0f;
            Emit(_settings.burst);
        } else {
            _emitting = false;
        }
    }
}

float ParticleEffect::SizeOf(const Particle& p) const {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(_settings.sizeStart, _settings.sizeEnd, t);
}

glm::vec4 ParticleEffect::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(_settings.colorStart, _settings.colorEnd, t);
}

}  // namespace Engine
