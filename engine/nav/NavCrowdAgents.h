#pragma once
// Every crowd-steered agent's state, by slot: the pool moves it, the steering plans with it.

#include <cstdint>
#include <memory>
#include <vector>

#include <DetourLocalBoundary.h>
#include <DetourPathCorridor.h>
#include <glm/glm.hpp>

#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavJamBreaker.h"
#include "engine/nav/NavSidestep.h"

namespace Engine {

/// One agent's walk: its corridor, walls nearby and next corners.
struct NavCrowdSlot {
    bool active = false;
    bool onMesh = false;
    bool hasTarget = false;
    bool partial = false;
    bool replan = false;          // wants a new path (read after the step)
    bool replanAsked = false;     // the partial path's re-plan was asked for already
    bool fresh = true;            // neighbours and corners to be found this step
    bool cornersCurrent = false;  // the corners were found on the corridor as it is now
    std::uint32_t owner = 0;
    NavAgentParams params;
    dtPolyRef targetRef = 0;
    dtPathCorridor corridor;
    dtLocalBoundary boundary;
    float cornerVerts[9] = {};  // three: standing on one, the corridor prunes it with the start
    unsigned char cornerFlags[3] = {};
    int cornerCount = 0;
    double topologyTime = -1e9;  // when it last looked for a shorter corridor
    NavStall stall;              // stalled behind a neighbour, it sidesteps (NavSidestep)
};

/// The agents' hot data in per-slot arrays, with their slots beside. Positions and velocities
/// are double-buffered: a phase reads `pos`/`vel` and writes `nextPos`/`nextVel`.
struct NavCrowdAgents {
    static constexpr int MAX_NEIGHBOURS = 8;
    /// What an agent's neighbours read of it while planning, packed so each is one cache line.
    struct Seen {
        glm::vec2 pos, vel;
        float y, radius, height;
    };

    std::vector<std::unique_ptr<NavCrowdSlot>> slots;
    /// Per slot: 0 out of the crowd or off the mesh, else on the mesh and steered or held.
    static constexpr std::uint8_t STEERED = 1, HELD = 2;
    std::vector<std::uint8_t> use;
    std::vector<glm::vec3> pos, vel, nextPos, nextVel, dvel;
    std::vector<glm::vec2> flat;  // positions on the ground plane, for the hash
    std::vector<Seen> seen;
    std::vector<float> radius, height;
    std::vector<int> neighbours;  // MAX_NEIGHBOURS per slot
    std::vector<std::uint8_t> neighbourCount;
    std::vector<std::uint8_t> pushed, nextPushed;  // moved in the last push round
    NavJamBreaker jams;                            // who is jammed and squeezes past the others

    std::size_t Size() const { return slots.size(); }
};

}  // namespace Engine
