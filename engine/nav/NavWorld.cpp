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
    for (NavAgent* agent : _agents) {
        Transform& t = agent->transform();
        glm::vec3 position, v;
        _crowd->Motion(agent->_id, position, v);
        t.SetPosition(position);
        // Walking straight on, it already faces that way.
        if (!agent->_updateRotation || v == agent->_facedVelocity) continue;
        if (v.x * v.x + v.z * v.z > 0.01f) {
            t.SetRotation(glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0, 1, 0)));
            agent->_facedVelocity = v;
        }
    }
}

void NavWorld::Register(NavAgent& agent) {
    agent._slot = _agents.size();
    _agents.push_back(&agent);
}

void NavWorld::Unregister(NavAgent& agent) {
    if (agent._slot >= _agents.size() || _agents[agent._slot] != &agent) return;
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
