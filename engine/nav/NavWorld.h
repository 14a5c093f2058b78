#pragma once
// The runtime's navigation: one tiled world mesh, its agents and obstacles, stepped each frame.

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Runtime.h"

namespace Engine {

class NavAgent;
class NavObstacle;

class NavWorld : public RuntimeService {
public:
    explicit NavWorld(Runtime& runtime);
    ~NavWorld() override;

    /// The current runtime's navigation world (created on first use).
    static NavWorld& Current();

    NavMesh& Mesh() { return *_mesh; }
    NavCrowd& Crowd() { return *_crowd; }

    /// Runs in the navigation phase: obstacle changes, paths, steering, then every enabled
    /// agent's transform takes its agent's position (and faces where it walks).
    void Step(float dt);

    // Enabled components, kept by the components themselves.
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void Register(NavObstacle& obstacle);
    void Unregister(NavObstacle& obstacle);

private:
    /// Where an agent's transform goes this step, and the facing it turns to (when `turn`).
    struct Pose {
        glm::vec3 position, velocity;
        glm::quat rotation;
        bool turn;
    };

    // Inlined: called per agent per step.
    [[gnu::always_inline]] Pose PoseOf(const NavAgent& agent) const;
    [[gnu::always_inline]] static void Apply(NavAgent& agent, const Pose& pose);

    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd;
    std::vector<NavAgent*> _agents;
    std::vector<NavObstacle*> _obstacles;
    std::vector<Pose> _poses;
};

}  // namespace Engine
