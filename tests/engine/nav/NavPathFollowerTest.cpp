// Path followers (quality None) against the plain Detour walker they stand for: each agent its own
// dtPathCorridor, findPath at each goal, then every frame the first corner and a move along the
// mesh towards it. Ours looks for corners and puts its corridor where it stands only now and
// then, and plans through the shared, budgeted queue; the walks must still be the same.

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPathQueue.h"
#include "engine/nav/NavTestWorld.h"

using namespace Engine;

namespace {

constexpr float FOLLOWER_STEP = 1.0f / 120.0f;
constexpr float SPEED = 3.5f;
constexpr float ARRIVAL = 1.0f;
constexpr int MAX_POLYS = 256;
const glm::vec3 EXTENTS(2.0f, 4.0f, 2.0f);

/// A wide flat ground of many tiles: walks cross tile borders and pass the corners where four
/// tiles meet, where Detour's two searches and the corridor's corners differ by a hair.
NavGeometry WideGround() {
    return Testing::Ground({0, 0, 0}, 40, 40);
}

/// The k-th goal of agent i: a grid point, the same sequence for both walkers.
glm::vec3 Goal(std::size_t i, int k) {
    const int n = static_cast<int>((i * 7 + static_cast<std::size_t>(k) * 5) % 25);
    return {-32.0f + 16.0f * static_cast<float>(n % 5), 0.0f,
            -32.0f + 16.0f * static_cast<float>(n / 5)};
}

/// The plain walker, as one would write it by hand.
class CorridorWalkers {
public:
    CorridorWalkers(const NavMesh& mesh, const std::vector<glm::vec3>& starts) : _mesh(mesh) {
        for (std::size_t i = 0; i < starts.size(); ++i) {
            Walker& w = _walkers.emplace_back();
            w.corridor = std::make_unique<dtPathCorridor>();
            w.corridor->init(MAX_POLYS);
            glm::vec3 on;
            w.corridor->reset(mesh.FindNearestPoly(starts[i], EXTENTS, &on), &on.x);
            Retarget(w, Goal(i, w.goals++));
        }
    }

    void Frame() {
        float corners[12];
        unsigned char flags[4];
        dtPolyRef polys[4];
        for (std::size_t i = 0; i < _walkers.size(); ++i) {
            Walker& w = _walkers[i];
            if (glm::distance(Position(i), w.target) < ARRIVAL) Retarget(w, Goal(i, w.goals++));
            if (w.corridor->findCorners(corners, flags, polys, 4, &_mesh.Query(),
                                        &_mesh.Filter()) == 0)
                continue;
            const glm::vec3 pos = Position(i);
            const glm::vec3 to = glm::vec3(corners[0], corners[1], corners[2]) - pos;
            const float d = glm::length(to);
            if (d < 1e-4f) continue;
            const glm::vec3 next = pos + to * (std::min(SPEED * FOLLOWER_STEP, d) / d);
            w.corridor->movePosition(&next.x, &_mesh.Query(), &_mesh.Filter());
        }
    }

    glm::vec3 Position(std::size_t i) const {
        const float* p = _walkers[i].corridor->getPos();
        return {p[0], p[1], p[2]};
    }

private:
    struct Walker {
        std::unique_ptr<dtPathCorridor> corridor;
        glm::vec3 target{0.0f};
        int goals = 0;
    };

    void Retarget(Walker& w, const glm::vec3& goal) {
        glm::vec3 end;
        const dtPolyRef endRef = _mesh.FindNearestPoly(goal, EXTENTS, &end);
        dtPolyRef path[MAX_POLYS];
        int count = 0;
        _mesh.Query().findPath(w.corridor->getFirstPoly(), endRef, w.corridor->getPos(), &end.x,
                               &_mesh.Filter(), path, &count, MAX_POLYS);
        w.corridor->setCorridor(&end.x, path, count);
        w.target = end;
    }

    const NavMesh& _mesh;
    std::vector<Walker> _walkers;
};

}  // namespace

// Two hundred sent off in the same frame (more than one update's base budget of searches), then
// wandering from goal to goal for 12 s.
TEST(NavPathFollowerTest, FollowersWalkAsThePlainCorridorWalkerDoes) {
    NavMesh mesh;
    mesh.AddSurface(WideGround());
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coordinate(-38.0f, 38.0f);
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 200; ++i) {
        const float x = coordinate(rng);
        starts.emplace_back(x, 0.0f, coordinate(rng));
    }
    CorridorWalkers plain(mesh, starts);
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.quality = NavAvoidanceQuality::None;
    params.radius = 0.4f;
    params.speed = SPEED;
    std::vector<NavAgentId> ids;
    std::vector<int> goals(starts.size(), 0);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        ids.push_back(crowd.AddAgent(starts[i], params));
        ASSERT_TRUE(crowd.SetDestination(ids[i], Goal(i, goals[i]++)));
    }
    int reached = 0;
    for (int frame = 0; frame < 12 * 120; ++frame) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (glm::distance(crowd.Destination(ids[i]), crowd.Position(ids[i])) < ARRIVAL) {
                crowd.SetDestination(ids[i], Goal(i, goals[i]++));
                ++reached;
            }
        crowd.Update(FOLLOWER_STEP);
        plain.Frame();
        for (std::size_t i = 0; i < ids.size(); ++i)
            ASSERT_LT(glm::distance(crowd.Position(ids[i]), plain.Position(i)), 1e-3f)
                << "agent " << i << " in frame " << frame;
    }
    EXPECT_GT(reached, 120) << "the walks reached goals and turned";
}

// The queue's whole search is Detour's findPath; its sliced one, dtCrowd's path queue's.
TEST(NavPathFollowerTest, WholeSearchesFindWhatFindPathFinds) {
    NavMesh mesh;
    mesh.AddSurface(WideGround());
    NavPathQueue queue(mesh);
    const glm::vec3 from(-37.2f, 0, 23.1f), to(9.4f, 0, 36.0f);  // differ over a tile corner
    glm::vec3 start, end;
    const dtPolyRef startRef = mesh.FindNearestPoly(from, EXTENTS, &start);
    const dtPolyRef endRef = mesh.FindNearestPoly(to, EXTENTS, &end);
    ASSERT_TRUE(startRef && endRef);
    dtPolyRef expected[MAX_POLYS];
    int expectedCount = 0;
    mesh.Query().findPath(startRef, endRef, &start.x, &end.x, &mesh.Filter(), expected,
                          &expectedCount, MAX_POLYS);

    std::vector<dtPolyRef> whole, sliced;
    queue.Request(1, endRef, end, NavPathQueue::Search::Whole);
    queue.Request(2, endRef, end, NavPathQueue::Search::Sliced);
    // A budget of one node a call: the whole search still finishes at once, the sliced one
    // goes on call after call.
    int calls = 0;
    while (queue.PendingCount() > 0 && calls < 10000) {
        ++calls;
        queue.Update(
            1,
            [&](std::uint64_t, dtPolyRef& ref, glm::vec3& pos) {
                ref = startRef;
                pos = start;
                return true;
            },
            [&](const NavPathQueue::Result& r) {
                (r.key == 1 ? whole : sliced).assign(r.path, r.path + r.count);
                EXPECT_FALSE(r.partial);
            });
        if (calls == 1) {
            EXPECT_FALSE(whole.empty()) << "a whole search finishes in one call";
        }
    }
    EXPECT_EQ(whole, std::vector<dtPolyRef>(expected, expected + expectedCount));
    EXPECT_NE(sliced, whole) << "the two searches differ on this walk";
    EXPECT_GT(calls, 3) << "the sliced search was cut off by the budget";
    EXPECT_EQ(sliced.back(), endRef);
}
