#pragma once
// A navigation-mesh agent on a game object: walks its object to a destination.

#include <glm/glm.hpp>

#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavCrowd.h"
#include "engine/scene/Component.h"

namespace Engine {

class NavWorld;

/// While enabled the agent owns its object's position: each frame the transform takes the
/// agent's position. Disabling stops it where it stands and frees its crowd slot; enabling
/// places it at the object's position again and resumes the destination it had.
class NavAgent : public Component {
public:
    NavAgent() = default;
    NavAgent(const NavAgent& other);

    /// Walks to the walkable point nearest `destination`. While disabled the destination is
    /// kept for the next enable. False when no walkable point lies near it.
    bool SetDestination(const glm::vec3& destination);
    /// The walkable point it walks to; its own position when it has none.
    glm::vec3 Destination() const;
    bool HasDestination() const { return _hasDestination; }
    /// Forgets the destination; the agent comes to a stop.
    void ResetPath();
    /// Moves the agent and its object to `position` at once (the nearest walkable point).
    void Warp(const glm::vec3& position);

    /// World units per second; zero when disabled.
    glm::vec3 Velocity() const;
    float Speed() const { return _params.speed; }
    void SetSpeed(float speed) { SetParam(&NavAgentParams::speed, speed); }
    float Radius() const { return _params.radius; }
    void SetRadius(float radius) { SetParam(&NavAgentParams::radius, radius); }
    float Height() const { return _params.height; }
    void SetHeight(float height) { SetParam(&NavAgentParams::height, height); }
    float Acceleration() const { return _params.acceleration; }
    void SetAcceleration(float acceleration) {
        SetParam(&NavAgentParams::acceleration, acceleration);
    }
    NavAvoidanceQuality Quality() const { return _params.quality; }
    void SetQuality(NavAvoidanceQuality quality) { SetParam(&NavAgentParams::quality, quality); }
    /// Seconds between re-plans towards an unchanged destination; 0: only when needed.
    float ReplanInterval() const { return _params.replanInterval; }
    void SetReplanInterval(float seconds) { SetParam(&NavAgentParams::replanInterval, seconds); }
    /// Holds the agent where it stands (see NavAgentParams::held) or lets it walk again.
    bool Held() const { return _params.held; }
    void SetHeld(bool held) { SetParam(&NavAgentParams::held, held); }
    /// Whether a jammed crowd agent squeezes past the others (see NavAgentParams).
    bool SqueezesWhenJammed() const { return _params.squeezeWhenJammed; }
    void SetSqueezeWhenJammed(bool squeeze) {
        SetParam(&NavAgentParams::squeezeWhenJammed, squeeze);
    }
    /// Whether a stalled crowd agent steps aside (see NavAgentParams).
    bool SidestepsWhenStalled() const { return _params.sidestepWhenStalled; }
    void SetSidestepWhenStalled(bool sidestep) {
        SetParam(&NavAgentParams::sidestepWhenStalled, sidestep);
    }
    /// Whether the object turns to face where it walks (default true).
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    bool IsOnNavMesh() const;
    bool PathPending() const;
    const NavAgentParams& Params() const { return _params; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    void ApplyParams();
    /// Sets one parameter, telling the crowd only when it changed (units re-send their speed
    /// every frame).
    template <class T>
    void SetParam(T NavAgentParams::*field, T value) {
        if (_params.*field == value) return;
        _params.*field = value;
        ApplyParams();
    }

    NavAgentParams _params;
    glm::vec3 _destination{0.0f};
    bool _hasDestination = false;
    bool _updateRotation = true;
    NavAgentId _id = 0;
    NavWorld* _world = nullptr;      // while enabled
    std::size_t _slot = 0;           // place in the world's list while enabled
    glm::vec3 _facedVelocity{0.0f};  // the velocity the object was last turned to face
};

}  // namespace Engine
