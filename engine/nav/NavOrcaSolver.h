#pragma once
// Reciprocal velocity obstacles (ORCA): the velocity nearest the wanted one that avoids every
// neighbour for a time horizon, each pair sharing the avoidance half and half.

#include <array>

#include <glm/glm.hpp>

namespace Engine {

/// On the ground plane (x, z as a 2D x, y). Walls come first and are never given up; when the
/// neighbours leave no velocity free, the one that least breaks their constraints is chosen.
///
/// Asked to edge out of stalls, an agent that wants to walk (more than `WALKING_SHARE` of its top
/// speed) but that the neighbours hold to a crawl (under `CRAWL_SHARE` of the speed it wants)
/// looks again with their horizons cut to `STALLED_HORIZON` of theirs. Agents still some way off
/// then stop fencing it in, while one at hand keeps nearly all of its constraint (a touching
/// pair's obstacle is nearly a half-plane at any horizon), so it edges out of the gap rather than
/// standing stalled between a neighbour walking into it and another closing from the side.
class NavOrcaSolver {
public:
    static constexpr int MAX_LINES = 32;
    static constexpr float WALKING_SHARE = 0.5f;
    static constexpr float CRAWL_SHARE = 0.2f;
    static constexpr float STALLED_HORIZON = 0.5f;
    /// A half-plane of allowed velocities: the side left of `direction` through `point`.
    struct Line {
        glm::vec2 point;
        glm::vec2 direction;
    };

    /// For an agent at `position` moving at `velocity`.
    void Begin(const glm::vec2& position, const glm::vec2& velocity, float radius);
    /// A wall segment a-b the agent's centre keeps `margin` from for `timeHorizon` seconds.
    void AddWall(const glm::vec2& a, const glm::vec2& b, float margin, float timeHorizon);
    /// Another agent (walls go first). Overlapping pairs separate over `resolveTime` seconds.
    void AddAgent(const glm::vec2& position, const glm::vec2& velocity, float radius,
                  float timeHorizon, float resolveTime) {
        if (_agentCount >= MAX_LINES) return;
        if (_agentLines) {  // added after the lines were made: make them again with it
            _count = _walls;
            _agentLines = false;
        }
        const std::size_t k = static_cast<std::size_t>(_agentCount++);
        _agents.px[k] = position.x;
        _agents.py[k] = position.y;
        _agents.vx[k] = velocity.x;
        _agents.vy[k] = velocity.y;
        _agents.radius[k] = radius;
        _agents.timeHorizon[k] = timeHorizon;
        _agents.resolveTime[k] = resolveTime;
    }
    /// How many half-planes constrain the agent (its neighbours' lines are made here, four at a
    /// time where the machine has 128-bit SIMD).
    int ConstraintCount();
    const Line* Lines() const { return _lines.data(); }

    /// Makes the neighbours' lines one by one, the reference the SIMD path is tested against
    /// (both give the same lines bit for bit).
    void UseScalarReference(bool scalar) { _scalar = scalar; }

    /// The velocity to take, at most `maxSpeed`, for the wanted velocity `preferred`; with
    /// `edgeOutOfStalls`, a crawl is looked at again over shorter horizons.
    glm::vec2 Solve(const glm::vec2& preferred, float maxSpeed, bool edgeOutOfStalls = false);

private:
    /// The neighbours by field, so four of them fill one SIMD register.
    struct Neighbours {
        alignas(16) float px[MAX_LINES], py[MAX_LINES], vx[MAX_LINES], vy[MAX_LINES];
        alignas(16) float radius[MAX_LINES], timeHorizon[MAX_LINES], resolveTime[MAX_LINES];
    };
    void Push(const Line& line);
    void AddAgentLines(float horizonScale);
    void AddAgentLine(int k, float horizonScale);
    void AddAgentLines4(int k, float horizonScale);
    glm::vec2 SolveLines(const glm::vec2& preferred, float maxSpeed) const;

    glm::vec2 _position{0.0f}, _velocity{0.0f};
    float _radius = 0.0f;
    std::array<Line, MAX_LINES> _lines{};
    int _count = 0;
    int _walls = 0;
    Neighbours _agents{};
    int _agentCount = 0;
    bool _agentLines = false;  // the neighbours' lines are made
    bool _scalar = false;
};

}  // namespace Engine
