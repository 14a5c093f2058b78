#pragma once
// How one navigation agent is shaped, how fast it walks and how it steers among others.

namespace Engine {

/// None follows its path on the mesh without crowd steering (agents pass through each other;
/// cheap enough for crowds of thousands). Low, Medium and High steer in the crowd with
/// rising obstacle-avoidance quality and cost.
enum class NavAvoidanceQuality { None, Low, Medium, High };

struct NavAgentParams {
    /// World units.
    float radius = 0.5f;
    float height = 2.0f;
    /// Top speed, world units per second.
    float speed = 3.5f;
    /// World units per second squared (crowd agents only; None turns at once).
    float acceleration = 8.0f;
    NavAvoidanceQuality quality = NavAvoidanceQuality::High;
    /// Seconds between re-plans towards an unchanged destination; 0 re-plans only when the
    /// path breaks (a tile under it was rebuilt) or the destination changes.
    float replanInterval = 0.0f;
    /// Stands where it is: it keeps its place in the crowd (others steer around it, its path
    /// requests go on as before) but is neither steered nor pushed, and costs the crowd's
    /// planning nothing. Crowd agents only; None agents stand still once they arrive anyway.
    bool held = false;
    /// Hemmed in by a dense crowd and making no headway, it squeezes past the agents round it
    /// until it is free (NavJamBreaker): for throngs, where keeping strictly apart jams. Off, it
    /// never overlaps another agent on purpose. Crowd agents only.
    bool squeezeWhenJammed = false;
    /// Stalled behind a neighbour, it turns aside for a moment (NavSidestep), and held to a crawl
    /// by its neighbours, it looks again over shorter horizons (NavOrcaSolver): for crowds walking
    /// against each other, where two agents face to face would otherwise only creep. Off, its
    /// desired velocity always points along its way and its avoidance looks as far as ever.
    /// Crowd agents only.
    bool sidestepWhenStalled = false;
};

}  // namespace Engine
