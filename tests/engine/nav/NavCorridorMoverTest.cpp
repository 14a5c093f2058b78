#include "engine/nav/NavCorridorMover.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTestWorld.h"

using namespace Engine;

namespace {

constexpr int MAX_PATH = 64;

/// Flat ground with a wall across it and a tilted slab, so moves cross polygons, stop at walls
/// and take their height from sloped detail triangles.
NavGeometry MixedGround() {
    NavGeometry g = Testing::Ground({0, 0, 0}, 12, 12);
    g.AddWall({-2, 1, 2}, {4, 1, 0.4f});
    g.AddGround({6, 0.8f, -6}, {3, 0.1f, 3}, glm::angleAxis(0.25f, glm::vec3(0, 0, 1)));
    return g;
}

struct Twin {
    dtPathCorridor mine, theirs;
    Twin(dtPolyRef ref, const glm::vec3& p) {
        mine.init(MAX_PATH);
        theirs.init(MAX_PATH);
        mine.reset(ref, &p.x);
        theirs.reset(ref, &p.x);
    }
    void SetPath(const glm::vec3& target, const std::vector<dtPolyRef>& path) {
        mine.setCorridor(&target.x, path.data(), static_cast<int>(path.size()));
        theirs.setCorridor(&target.x, path.data(), static_cast<int>(path.size()));
    }
    bool Same() const {
        return std::memcmp(mine.getPos(), theirs.getPos(), sizeof(float) * 3) == 0 &&
               std::memcmp(mine.getTarget(), theirs.getTarget(), sizeof(float) * 3) == 0 &&
               mine.getPathCount() == theirs.getPathCount() &&
               std::memcmp(mine.getPath(), theirs.getPath(),
                           sizeof(dtPolyRef) * static_cast<std::size_t>(mine.getPathCount())) == 0;
    }
};

std::vector<dtPolyRef> FindPath(const NavMesh& mesh, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ext(1.0f, 2.0f, 1.0f);
    std::vector<dtPolyRef> path(MAX_PATH - 1);
    int n = 0;
    mesh.Query().findPath(mesh.FindNearestPoly(a, ext), mesh.FindNearestPoly(b, ext), &a.x, &b.x,
                          &mesh.Filter(), path.data(), &n, MAX_PATH - 1);
    path.resize(static_cast<std::size_t>(n));
    return path;
}

}  // namespace

// Walks of small steps (most stay in a polygon), long strides and steps into the wall, with and
// without keeping the path: after every move the corridor is bit for bit what movePosition makes.
TEST(NavCorridorMoverTest, EveryMoveLeavesTheCorridorAsMovePositionDoes) {
    NavMesh mesh;
    mesh.AddSurface(MixedGround());
    NavCorridorMover mover(MAX_PATH);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int inside = 0, crossed = 0;
    for (int walk = 0; walk < 40; ++walk) {
        const glm::vec3 start(unit(random) * 10, 0, unit(random) * 10);
        const glm::vec3 goal(unit(random) * 10, 0, unit(random) * 10);
        const std::vector<dtPolyRef> path = FindPath(mesh, start, goal);
        ASSERT_FALSE(path.empty());
        glm::vec3 p;
        mesh.FindNearestPoly(start, {1, 2, 1}, &p);
        Twin twin(path[0], p);
        twin.SetPath(goal, path);
        const bool keepPath = walk % 4 != 0;
        const float stride = walk % 3 == 0 ? 1.5f : 0.06f;
        for (int step = 0; step < 200; ++step) {
            const float* at = twin.mine.getPos();
            glm::vec3 to(at[0] + unit(random) * stride, at[1] + unit(random) * 0.2f,
                         at[2] + unit(random) * stride);
            const auto outcome =
                mover.Move(twin.mine, &to.x, mesh.Detour(), mesh.Query(), mesh.Filter(), keepPath);
            const bool moved = twin.theirs.movePosition(&to.x, &mesh.Query(), &mesh.Filter());
            if (!keepPath) twin.theirs.reset(twin.theirs.getFirstPoly(), twin.theirs.getPos());
            ASSERT_EQ(outcome != NavCorridorMover::Outcome::Failed, moved);
            ASSERT_TRUE(twin.Same()) << "walk " << walk << " step " << step;
            (outcome == NavCorridorMover::Outcome::Inside ? inside : crossed)++;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(crossed, 100);
}

// A path that comes back to its first polygon is cut back by movePosition's merge even for a
// move inside that polygon; a polygon that is gone fails as movePosition does.
TEST(NavCorridorMoverTest, ARevisitedFirstPolygonAndAStalePolygonGoToMovePosition) {
    NavMesh mesh;
    mesh.AddSurface(MixedGround());
    const glm::vec3 a(-8, 0, -8), b(8, 0, 8);
    std::vector<dtPolyRef> path = FindPath(mesh, a, b);
    ASSERT_GE(path.size(), 3u);
    path.insert(path.begin() + 2, path[0]);
    glm::vec3 p;
    mesh.FindNearestPoly(a, {1, 2, 1}, &p);
    NavCorridorMover mover(MAX_PATH);
    Twin twin(path[0], p);
    twin.SetPath(b, path);
    const glm::vec3 to = p + glm::vec3(0.01f, 0, 0.01f);
    EXPECT_EQ(mover.Move(twin.mine, &to.x, mesh.Detour(), mesh.Query(), mesh.Filter()),
              NavCorridorMover::Outcome::Crossed);
    twin.theirs.movePosition(&to.x, &mesh.Query(), &mesh.Filter());
    EXPECT_TRUE(twin.Same());
    EXPECT_EQ(twin.mine.getPathCount(), static_cast<int>(path.size()) - 2);

    Twin stale(path[0] ^ 0x7fff0000u, p);
    EXPECT_EQ(mover.Move(stale.mine, &to.x, mesh.Detour(), mesh.Query(), mesh.Filter()),
              NavCorridorMover::Outcome::Failed);
}
