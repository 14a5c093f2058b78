/*
 * Translates our agent parameters and avoidance levels into the stock dtCrowd's own structures.
 * Both functions share one numbering: ConfigureAvoidance fills slots 0 to 2 of a crowd, and
 * FillParams points each agent at one of them.
 */
#include "engine/nav/DetourCrowdReference.h"

#include <DetourCrowd.h>

#include <algorithm>

namespace Engine {

void DetourCrowdReference::FillParams(const NavAgentParams& a, dtCrowdAgentParams& p) {
    p = dtCrowdAgentParams{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.radius * 12.0f;
    p.pathOptimizationRange = a.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // None and Low both give slot 0, Medium 1 and High 3 - 1 = 2.
    p.obstacleAvoidanceType =
        static_cast<unsigned char>(std::max(0, static_cast<int>(a.quality) - 1));
    p.queryFilterType = 0;
}

void DetourCrowdReference::ConfigureAvoidance(dtCrowd& crowd) {
    // Low, Medium and High: adaptive sampling of 5/2/1, 5/2/2 and 7/3/3 divisions/rings/depth.
    const unsigned char divs[3] = {5, 5, 7}, rings[3] = {2, 2, 3}, depth[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        // Slot 0 already holds Low's values from the second pass on; the four fields below
        // overwrite them.
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

}  // namespace Engine
