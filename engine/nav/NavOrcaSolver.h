#pragma once
// Reciprocal velocity obstacles (ORCA): the velocity nearest the wanted one that avoids every
// neighbour for a time horizon, each pair sharing the avoidance half and half.

#include <array>

#include <glm/glm.hpp>

namespace Engine {

/// On the ground plane (x, z as a 2D x, y). Walls come first and are never given up; when the
/// neighbours leave no velocity free, the one that least breaks their constraints is chosen.
class NavOrcaSolver {
public:
    static constexpr int MAX_LINES = 32;
    /// A half-plane of allowed velocities: the side left of `direction` through `point`.
    struct Line {
        glm::vec2 point;
        glm::vec2 direction;
    };

    /// For an agent at `position` moving at `velocity`.
    void Begin(const glm::vec2& position, const glm::vec2& velocity, float radius);
    /// A wall segment a-b the agent's centre keeps `margin` from for `timeHorizon` seconds.
    void AddWall(const glm::vec2& a, const glm::vec2& b, float margin, float timeHorizon);
    /// Another agent. Overlapping pairs separate over `resolveTime` seconds.
    void AddAgent(const glm::vec2& position, const glm::vec2& velocity, float radius,
                  float timeHorizon, float resolveTime);
    int ConstraintCount() const { return _count; }

    /// The velocity to take, at most `maxSpeed`.
    glm::vec2 Solve(const glm::vec2& preferred, float maxSpeed);

private:
    void Push(const Line& line);

    glm::vec2 _position{0.0f}, _velocity{0.0f};
    float _radius = 0.0f;
    std::array<Line, MAX_LINES> _lines{};
    int _count = 0;
    int _walls = 0;
};

}  // namespace Engine
