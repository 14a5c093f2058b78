/*
 * Carries the crowd's movement over to scene transforms once per navigation phase. Obstacles sync
 * first, then the mesh updates, then the crowd moves on that mesh, and last each agent's motion
 * becomes a pose that is applied to its transform. Agents and obstacles sit in unordered lists of
 * raw pointers, and each remembers its own slot, so it can leave without a search.
 */
#include "engine/nav/NavWorld.h"

#include <cmath>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/scene/GameObject.h"

namespace Engine {

NavWorld::NavWorld(Runtime& runtime)
    : _mesh(std::make_unique<NavMesh>()), _crowd(std::make_unique<NavCrowd>(*_mesh)) {
    runtime.AddPhaseHandler(FramePhase::Navigation,
                            [this, &runtime] { Step(runtime.GetTime().deltaTime); });
}

NavWorld::~NavWorld() = default;

NavWorld& NavWorld::Current() {
    return Runtime::Current().Service<NavWorld>();
}

void NavWorld::Step(float dt) {
    for (NavObstacle* obstacle : _obstacles)
        obstacle->Sync(*_mesh, false);
    _mesh->Update();
    _crowd->Update(dt);
    // The facings (trigonometry, most of this loop's cost) are worked out on the crowd's
    // threads when it has more than one; transforms change on this thread only, in the agents'
    // order.
    NavWorkers& workers = _crowd->Workers();
    if (workers.Threads() == 1) {
        for (NavAgent* agent : _agents)
            Apply(*agent, PoseOf(*agent));
        return;
    }
    // Sized before the workers start, so each one writes only its own element and nothing
    // reallocates under them.
    _poses.resize(_agents.size());
    workers.ForEach(_agents.size(),
                    [this](std::size_t k, NavWorkerContext&) { _poses[k] = PoseOf(*_agents[k]); });
    for (std::size_t k = 0; k < _agents.size(); ++k)
        Apply(*_agents[k], _poses[k]);
}

inline NavWorld::Pose NavWorld::PoseOf(const NavAgent& agent) const {
    Pose p;
    _crowd->Motion(agent._id, p.position, p.velocity);
    // The 0.01 below is a squared horizontal speed, so an agent slower than 0.1 keeps its facing
    // instead of turning with a direction that is mostly noise.
    const glm::vec3& v = p.velocity;
    // Walking straight on, it already faces that way.
    p.turn = agent._updateRotation && v != agent._facedVelocity && v.x * v.x + v.z * v.z > 0.01f;
    // Zero yaw faces +z: a velocity of (1, 0, 0) gives 90 degrees about y, which turns +z to +x.
    if (p.turn) p.rotation = glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0, 1, 0));
    return p;
}

inline void NavWorld::Apply(NavAgent& agent, const Pose& p) {
    Transform& t = agent.transform();
    t.SetPosition(p.position);
    if (!p.turn) return;
    t.SetRotation(p.rotation);
    agent._facedVelocity = p.velocity;
}

void NavWorld::Register(NavAgent& agent) {
    agent._slot = _agents.size();
    _agents.push_back(&agent);
}

void NavWorld::Unregister(NavAgent& agent) {
    // An agent that is not in the list fails this test, so unregistering it does nothing.
    if (agent._slot >= _agents.size() || _agents[agent._slot] != &agent) return;
    // The last agent fills the gap: removing slot 1 of 4 moves slot 3 to slot 1, so list order
    // changes.
    _agents[agent._slot] = _agents.back();
    _agents[agent._slot]->_slot = agent._slot;
    _agents.pop_back();
}

void NavWorld::Register(NavObstacle& obstacle) {
    obstacle._slot = _obstacles.size();
    _obstacles.push_back(&obstacle);
}

void NavWorld::Unregister(NavObstacle& obstacle) {
    if (obstacle._slot >= _obstacles.size() || _obstacles[obstacle._slot] != &obstacle) return;
    _obstacles[obstacle._slot] = _obstacles.back();
    _obstacles[obstacle._slot]->_slot = obstacle._slot;
    _obstacles.pop_back();
}

}  // namespace Engine
