#pragma once
// The voxel and agent dimensions the world's navigation mesh is built with.

namespace Engine {

struct NavBuildSettings {
    /// Horizontal voxel size, world units. Smaller is more precise and slower to build.
    float cellSize = 0.3f;
    /// Vertical voxel size, world units.
    float cellHeight = 0.2f;
    /// Clearance an agent needs above the ground, world units.
    float agentHeight = 2.0f;
    /// Distance the walkable area keeps from walls, ledges and carved obstacles, world units.
    float agentRadius = 0.4f;
    /// Largest step an agent climbs, world units.
    float agentMaxClimb = 0.9f;
    /// Steepest walkable slope, degrees.
    float agentMaxSlope = 45.0f;
    /// Tile edge in cells (tiles are square); 48 cells of 0.3 give 14.4-unit tiles.
    int tileSizeCells = 48;
    /// How far simplified region outlines may stray from the voxels, world units.
    float edgeMaxError = 1.3f;
    /// Tile slots of the world (tiles times layers); rounded up to a power of two.
    int maxTiles = 4096;
    /// Carved obstacle pieces that may exist at once (at most 65535).
    int maxObstacles = 4096;
    /// Tile rebuilds for obstacle changes per Update; further rebuilds wait for the next one.
    int tileRebuildsPerUpdate = 64;
    /// Threads (the caller included) that voxelise the tiles of a surface added or removed, at
    /// most as many as the machine has cores; 1 builds them all on the caller. The mesh is the
    /// same on any number.
    int buildThreads = 4;
};

}  // namespace Engine
