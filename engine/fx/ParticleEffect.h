#pragma once
// A burst or stream of small coloured pieces (sparks, smoke puffs, debris) from its object,
// simulated on the CPU and drawn with the scene's instanced primitives.
//
// Particles live in world space: moving the emitter leaves its earlier particles where they
// were. They step with the scaled frame time, so a paused game freezes them.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/render/MeshFactory.h"
#include "engine/scene/Component.h"

namespace Engine {

struct ParticleSettings {
    /// Seconds the effect emits; with `looping` it starts over.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    /// Particles sent out at once when playing starts, and per second while it plays.
    int burst = 20;
    float ratePerSecond = 0.0f;
    /// At most this many at a time; more are not emitted.
    int maxParticles = 200;
    /// Seconds a particle lives: uniform in [min, max].
    float lifetimeMin = 0.6f;
    float lifetimeMax = 1.0f;
    /// World units per second, in directions within `spreadDegrees` of the object's up axis
    /// (180: every direction).
    float speedMin = 2.0f;
    float speedMax = 4.0f;
    float spreadDegrees = 180.0f;
    /// Added to the velocity, world units per second squared.
    glm::vec3 gravity{0.0f, -6.0f, 0.0f};
    /// Fraction of the velocity lost per second (air drag), 0..1.
    float drag = 0.5f;
    /// Particles start anywhere within this radius of the object.
    float emitRadius = 0.1f;
    /// Size (world units) and colour at birth and at death, straight alpha.
    float sizeStart = 0.3f;
    float sizeEnd = 0.05f;
    glm::vec4 colorStart{1.0f, 0.8f, 0.3f, 1.0f};
    glm::vec4 colorEnd{0.6f, 0.2f, 0.1f, 0.0f};
    /// The shape of a particle, and whether the sun lights it (glowing sparks do not).
    PrimitiveKind shape = PrimitiveKind::Sphere;
    bool unlit = true;
};

struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
};

class ParticleEffect final : public Component {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(const ParticleSettings& settings) : _settings(settings) {}
    /// A copy (an instantiated template) has the settings and no particles, and plays on awake
    /// if the settings say so.
    ParticleEffect(const ParticleEffect& other);

    const ParticleSettings& Settings() const { return _settings; }
    /// Throws ArgumentError for negative counts, times or sizes, or min above max.
    void SetSettings(const ParticleSettings& settings);
    /// Seeds this effect's own random source (tests, replays).
    void SetSeed(std::uint64_t seed) { _random = SeededRandom(seed); }

    /// Starts (or restarts) emitting: the burst at once, then the rate for the duration. With
    /// `withChildren`, every ParticleEffect below this object starts too.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    bool IsEmitting() const { return _emitting; }
    /// Emitting or with live particles.
    bool IsAlive() const { return _emitting || !_particles.empty(); }

    const std::vector<Particle>& Particles() const { return _particles; }
    /// World size and colour of a live particle, for drawing.
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Emit(int count);

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    SeededRandom _random{0x9E3779B97F4A7C15ull};
    float _elapsed = 0.0f;
    float _emitDebt = 0.0f;
    bool _emitting = false;
};

}  // namespace Engine
