/*
 * Builds small worlds of flat grounds, walls and obstacles and judges the mesh by its answers:
 * whether a point is found within a radius, whether a path reaches its goal, how many tiles exist.
 * Each test makes its own mesh, so no state passes between them. Added and removed surfaces can be
 * queried at once, but obstacle changes are queued and show only after Flush, or after Update has
 * run until IsUpToDate. The thread test alone looks below these answers, at Detour's raw tile
 * data.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <memory>

#include "engine/nav/NavTestWorld.h"

using namespace Engine;
using Testing::Ground;
using Testing::PathReaches;

TEST(NavMeshTest, SamplePositionFindsTheNearestWalkablePointWithinTheRadius) {
    NavMesh mesh;
    mesh.AddSurface(Ground({0, 0, 0}, 10, 10));
    ASSERT_GT(mesh.TileCount(), 0);

    auto onTop = mesh.SamplePosition({2, 0.5f, 3}, 1.0f);
    ASSERT_TRUE(onTop);
    EXPECT_NEAR(onTop->x, 2.0f, 0.01f);
    EXPECT_NEAR(onTop->z, 3.0f, 0.01f);
    // Voxelised heights are rounded to whole cells, so y gets 0.11 of slack where x and z get
    // 0.01.
    EXPECT_NEAR(onTop->y, 0.0f, 0.11f);
    // Even a radius of 0.15 has to bridge the height error of up to 0.11 allowed above.
    EXPECT_TRUE(mesh.SamplePosition({2, 0, 3}, 0.15f));

    // The walkable edge lies the agent radius inside the ground's edge at x = 10.
    const glm::vec3 outside(11.0f, 0.0f, 0.0f);
    // The ground's edge is exactly 1 away from x = 11 and the walkable edge farther still, so a
    // radius of 1 misses and one of 2 reaches.
    EXPECT_FALSE(mesh.SamplePosition(outside, 1.0f));
    auto nearEdge = mesh.SamplePosition(outside, 2.0f);
    ASSERT_TRUE(nearEdge);
    EXPECT_LT(nearEdge->x, 10.0f);
    EXPECT_GT(nearEdge->x, 9.0f);
    EXPECT_FALSE(mesh.SamplePosition({0, 5, 0}, 2.0f)) << "too far above the ground";
}

TEST(NavMeshTest, WallsAreCutOutAndTheirTopsAreNotWalkable) {
    NavMesh mesh;
    NavGeometry g = Ground({0, 0, 0}, 15, 15);
    // Centre and half size: the wall fills x -1 to 1 and y 0 to 3, which puts its top at the y = 3
    // sampled below.
    g.AddWall({0, 1.5f, 0}, {1, 1.5f, 15});  // splits the ground in two
    mesh.AddSurface(g);
    ASSERT_TRUE(mesh.SamplePosition({-5, 0, 5}, 0.5f));
    EXPECT_FALSE(mesh.SamplePosition({0, 3, 0}, 0.5f));
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 5}, 0.5f));
    EXPECT_FALSE(PathReaches(mesh, {-8, 0, 0}, {8, 0, 0}));
    // The control: a path along one side is found, so the failure above comes from the wall and
    // not from the search.
    EXPECT_TRUE(PathReaches(mesh, {-8, 0, 0}, {-8, 0, 9}));
}

TEST(NavMeshTest, SurfacesShareTilesAndRemovingOneKeepsTheOther) {
    NavMesh mesh;
    const NavSurfaceId a = mesh.AddSurface(Ground({0, 0, 0}, 10, 10));
    // Covers z 10 to 30 and so touches a's edge at z = 10. A margin of agent radius left along
    // that seam would break the path.
    const NavSurfaceId b = mesh.AddSurface(Ground({0, 0, 20}, 10, 10));
    EXPECT_TRUE(PathReaches(mesh, {0, 0, -5}, {0, 0, 25})) << "the seam joins both";
    mesh.RemoveSurface(a);
    EXPECT_FALSE(mesh.SamplePosition({0, 0, -5}, 0.5f));
    EXPECT_TRUE(mesh.SamplePosition({0, 0, 25}, 0.5f));
    EXPECT_TRUE(mesh.SamplePosition({0, 0, 11}, 0.5f)) << "b's edge of the shared tile stays";
    mesh.RemoveSurface(b);
    // Tiles that no surface covers any more must go, not stay behind empty.
    EXPECT_EQ(mesh.TileCount(), 0);
    mesh.RemoveSurface(b);  // a stale id does nothing
}

TEST(NavMeshTest, ObstacleCarvedThenHalvedReopensTheCorridor) {
    NavMesh mesh;
    mesh.AddSurface(Ground({0, 0, 0}, 15, 5));
    const glm::vec3 a(-10, 0, 0), b(10, 0, 0);
    float open = 0.0f;
    ASSERT_TRUE(PathReaches(mesh, a, b, &open));

    // Reaches z = -4.6 to 4.6 in a corridor from -5 to 5. The strips of 0.4 left at the sides are
    // too narrow once the agent radius is taken off.
    const NavObstacleId ob = mesh.AddObstacle({0, 1, 0}, {1, 1, 4.6f}, 0.0f);
    EXPECT_FALSE(mesh.IsUpToDate());
    mesh.Flush();
    EXPECT_TRUE(mesh.IsUpToDate());
    EXPECT_FALSE(PathReaches(mesh, a, b)) << "the obstacle spans the corridor";

    // The same id now stands for a box from z = -2.3 to 2.3, leaving 2.7 on each side. The old
    // carving has to be undone as well as the new one made.
    mesh.SetObstacle(ob, {0, 0.5f, 0}, {0.5f, 0.5f, 2.3f}, 0.0f);
    mesh.Flush();
    float around = 0.0f;
    ASSERT_TRUE(PathReaches(mesh, a, b, &around));
    // The straight walk is 20 long. Past the corners at x = -0.5 and 0.5, z = 2.3 it is 2 * 9.77 +
    // 1 = 20.55 even before the agent radius is added, so half a unit is a sure minimum.
    EXPECT_GT(around, open + 0.5f) << "the path bends round the halved obstacle";
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.3f));

    mesh.RemoveObstacle(ob);
    mesh.Flush();
    EXPECT_TRUE(mesh.SamplePosition({0, 0, 0}, 0.3f));
}

TEST(NavMeshTest, ManyObstaclesInOneFrameAreAllCarved) {
    // More than the tile cache's 64 pending requests, and one obstacle wider than 8 tiles.
    NavMesh mesh;
    mesh.AddSurface(Ground({0, 0, 0}, 60, 60));
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 100; ++i) {
        centres.push_back({-50.0f + static_cast<float>(i % 10) * 10.0f, 0.0f,
                           -50.0f + static_cast<float>(i / 10) * 10.0f});
        // Walkable beforehand, or the misses checked at the end would prove nothing about carving.
        ASSERT_TRUE(mesh.SamplePosition(centres.back(), 0.2f));
        mesh.AddObstacle(centres.back() + glm::vec3(0, 0.5f, 0), {0.5f, 0.5f, 0.5f}, 0.7f);
    }
    ASSERT_TRUE(mesh.SamplePosition({-50, 0, 57.6f}, 0.2f));
    mesh.AddObstacle({0, 0.5f, 57.6f}, {55, 0.5f, 1}, 0.0f);  // over two tile rows
    // Update spreads the work over frames, unlike Flush. The limit of 100 turns a queue that never
    // drains into a failure instead of a hang.
    for (int frame = 0; frame < 100 && !mesh.IsUpToDate(); ++frame)
        mesh.Update();
    ASSERT_TRUE(mesh.IsUpToDate());
    for (const glm::vec3& c : centres)
        EXPECT_FALSE(mesh.SamplePosition(c, 0.2f)) << c.x << "," << c.z;
    for (float x = -50; x <= 50; x += 5)
        EXPECT_FALSE(mesh.SamplePosition({x, 0, 57.6f}, 0.2f)) << x;
}

TEST(NavMeshTest, ObstaclesStayCarvedWhenTheirTilesAreRebuilt) {
    NavMesh mesh;
    mesh.AddSurface(Ground({0, 0, 0}, 10, 10));
    ASSERT_TRUE(mesh.SamplePosition({0, 0, 0}, 0.3f));
    mesh.AddObstacle({0, 0.5f, 0}, {1, 0.5f, 1}, 0.0f);
    mesh.Flush();
    ASSERT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.3f));
    // Touches the first ground at z = 10. Rebuilding a shared tile starts from the surfaces alone,
    // so the obstacle must be carved into it again.
    const NavSurfaceId next = mesh.AddSurface(Ground({0, 0, 20}, 10, 10));  // shares tiles
    mesh.Flush();
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.3f));
    mesh.RemoveSurface(next);
    mesh.Flush();
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.3f));
}

TEST(NavMeshTest, ASurfaceWiderThanTheMeshIsRefusedAtOnceAndLeavesTheMeshAsItWas) {
    NavMesh mesh;
    mesh.AddSurface(Ground({0, 0, 0}, 10, 10));
    const int tiles = mesh.TileCount();
    // Half a billion units square would otherwise be built tile by tile for hours.
    EXPECT_THROW(mesh.AddSurface(Ground({0, 0, 0}, 5.0e8f, 5.0e8f)), std::length_error);
    // The refused surface must not stay registered either, or later rebuilds would meet it.
    EXPECT_EQ(mesh.SurfaceCount(), 1);
    EXPECT_EQ(mesh.TileCount(), tiles);
}

// Tiles are voxelised side by side on several threads: the mesh must come out byte for byte as
// built on one, tile slots and polygon numbers included, through adds and removals.
TEST(NavMeshTest, TheMeshIsTheSameBuiltOnOneThreadOrSeveral) {
    auto build = [](int threads) {
        NavBuildSettings settings;
        settings.buildThreads = threads;
        auto mesh = std::make_unique<NavMesh>(settings);
        NavGeometry first = Ground({0, 0, 22}, 8, 22);
        first.AddWall({0, 1, 26}, {2, 1, 2});
        const NavSurfaceId a = mesh->AddSurface(first);
        mesh->AddSurface(Ground({0, 0, 66}, 9, 22));
        mesh->AddObstacle({3, 0, 60}, {1, 1, 1}, 0.3f);
        mesh->Flush();
        // Empties the slots of tiles that only the first ground covered and rebuilds those at the
        // seam, z = 44, so the order of removals is compared too.
        mesh->RemoveSurface(a);
        mesh->Flush();
        return mesh;
    };
    const auto one = build(1);
    const auto four = build(4);
    ASSERT_GT(one->TileCount(), 4);
    ASSERT_EQ(one->TileCount(), four->TileCount());
    const dtNavMesh& a = one->Detour();
    const dtNavMesh& b = four->Detour();
    for (int i = 0; i < a.getMaxTiles(); ++i) {
        const dtMeshTile* ta = a.getTile(i);
        const dtMeshTile* tb = b.getTile(i);
        // A null header marks an empty slot. Both meshes must have filled the same ones, not just
        // equally many.
        ASSERT_EQ(ta->header != nullptr, tb->header != nullptr) << "slot " << i;
        if (!ta->header) continue;
        // Detour's tile reference holds a salt that changes when a slot is freed, so equal
        // references also mean the same history of reuse.
        EXPECT_EQ(a.getTileRef(ta), b.getTileRef(tb)) << "slot " << i;
        // Must stop the test on a mismatch, since memcmp below reads this many bytes from both
        // tiles.
        ASSERT_EQ(ta->dataSize, tb->dataSize) << "slot " << i;
        EXPECT_EQ(std::memcmp(ta->data, tb->data, static_cast<std::size_t>(ta->dataSize)), 0)
            << "slot " << i;
    }
}
