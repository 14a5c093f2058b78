#pragma once
// An agent that follows its path corridor on the mesh without crowd steering.

#include <cstddef>
#include <memory>

#include <glm/glm.hpp>

class dtPathCorridor;
typedef unsigned int dtPolyRef;

namespace Engine {

class NavMesh;
struct NavWorkerContext;

/// Walks straight to the next corner of its string-pulled path, step for step as a plain
/// dtPathCorridor walker (findCorners and movePosition every step) does. The corridor (which
/// polygon it is on, the corners ahead) is refreshed every few steps and at each corner, which
/// keeps the cost per agent small enough for crowds of thousands.
class NavPathFollower {
public:
    /// Refresh: time to put the corridor where the agent is; Corner: it reached its corner.
    enum class Step { Walking, Refresh, Corner, Arrived };
    enum class Refresh { Walking, Stopped, PathBroken, LostGround };

    NavPathFollower(std::size_t owner, dtPolyRef ref, const glm::vec3& position, int maxPath);
    ~NavPathFollower();
    NavPathFollower(const NavPathFollower&) = delete;
    NavPathFollower& operator=(const NavPathFollower&) = delete;

    std::size_t Owner() const { return _owner; }
    dtPathCorridor& Corridor() { return *_corridor; }
    bool Moving() const { return _moving; }
    void Stop() { _moving = false; }
    void Start() { _moving = true; }

    /// Moves `position` towards the corner at `speed` for `dt` (as far as the corner at most);
    /// says whether to refresh now (Corner: within 0.01 of it on the ground plane).
    Step Advance(float dt, float speed, int refreshEvery, glm::vec3& position, glm::vec3& velocity);
    /// Puts the corridor where `position` is and `position` on the mesh there; false (nothing
    /// changed) when the polygon under it went.
    bool Settle(const NavMesh& mesh, NavWorkerContext& worker, glm::vec3& position);
    /// Settles and, with `findCorner` (at a corner or on a new
    /// path), finds the next corner: walking straight at the corner, the corner stays the same.
    /// PathBroken: a polygon ahead was rebuilt (re-plan); LostGround: the one underneath went
    /// (find ground again). Touches only this follower, with `worker`'s query.
    Refresh Update(const NavMesh& mesh, NavWorkerContext& worker, int refreshEvery, bool findCorner,
                   glm::vec3& position, glm::vec3& velocity);

private:
    std::size_t _owner;
    std::unique_ptr<dtPathCorridor> _corridor;
    glm::vec3 _corner{0.0f};
    bool _cornerIsEnd = false;
    bool _cornerPassed = false;  // the last step reached a corner
    bool _bendsByAHair = false;
    bool _moving = false;
    int _refreshIn;
};

}  // namespace Engine
