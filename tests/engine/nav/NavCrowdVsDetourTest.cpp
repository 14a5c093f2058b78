// Our crowd steering against a bare dtCrowd on the same small scenarios: as many goals reached,
// no more overlapping agents, no one stuck; and the same outcome on any number of threads.

#include <DetourCrowd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/nav/DetourCrowdReference.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavCrowdPool.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTestWorld.h"

using namespace Engine;

namespace {

constexpr float STEP = 1.0f / 60.0f;  // the battle's step
constexpr float RADIUS = 0.4f;

struct Scenario {
    const char* name;
    NavGeometry ground;
    std::vector<glm::vec3> starts, goals;
    float seconds;
    float arrival;  // a goal counts as reached within this distance
};

/// Two blocks of 4 x 4 agents walking through each other.
Scenario Crossing() {
    Scenario s{"crossing", Testing::Ground({0, 0, 0}, 20, 20), {}, {}, 25.0f, 0.6f};
    for (int i = 0; i < 16; ++i) {
        const float a = -12.0f + 1.2f * static_cast<float>(i % 4);
        const float b = -1.8f + 1.2f * static_cast<float>(i / 4);
        s.starts.push_back({a, 0, b});
        s.goals.push_back({-a, 0, b});
        s.starts.push_back({b, 0, -a});
        s.goals.push_back({b, 0, a});
    }
    return s;
}

/// Twenty agents squeezing through a 2.4-unit gap in a wall.
Scenario Bottleneck() {
    Scenario s{"bottleneck", Testing::Ground({0, 0, 0}, 15, 15), {}, {}, 40.0f, 0.6f};
    s.ground.AddWall({0, 1, -8.7f}, {0.5f, 1, 6.3f});
    s.ground.AddWall({0, 1, 8.7f}, {0.5f, 1, 6.3f});
    for (int i = 0; i < 20; ++i) {
        const float row = static_cast<float>(i / 5), col = static_cast<float>(i % 5);
        s.starts.push_back({-6.0f - 1.2f * row, 0, -2.4f + 1.2f * col});
        s.goals.push_back({6.0f + 1.2f * row, 0, -2.4f + 1.2f * col});
    }
    return s;
}

/// A column of twelve walking to one point: they gather round it.
Scenario OneGoal() {
    Scenario s{"one goal", Testing::Ground({0, 0, 0}, 20, 20), {}, {}, 20.0f, 2.5f};
    for (int i = 0; i < 12; ++i) {
        s.starts.push_back(
            {-15.0f + 1.0f * static_cast<float>(i), 0, 0.3f * static_cast<float>(i % 2)});
        s.goals.push_back({12, 0, 0});
    }
    return s;
}

/// One agent walking far across open ground of many tiles, where the first path zigzags over
/// the tiles' polygons until shortcuts straighten it.
Scenario LongWalk() {
    Scenario s{"long walk", Testing::Ground({0, 0, 0}, 72, 72), {}, {}, 42.0f, 0.6f};
    s.starts.push_back({-60, 0, -20});
    s.goals.push_back({60, 0, 30});
    return s;
}

struct Outcome {
    int reached = 0;
    int firstArrival = -1;  // the frame the first agent reached its goal
    double overlaps = 0.0;  // overlapping pairs per frame
    int stuck = 0;          // not at the goal and no 0.7 units of progress in some 2 s
    std::vector<glm::vec3> final;
};

/// Counts overlaps and progress frame by frame from `positions(i)`.
class Judge {
public:
    explicit Judge(const Scenario& s) : _s(s), _anchor(s.starts), _since(s.starts.size(), 0.0f) {
        _stuck.assign(s.starts.size(), false);
    }
    template <typename Pos>
    void Frame(Pos&& positions) {
        const std::size_t n = _s.starts.size();
        std::vector<glm::vec3> p(n);
        for (std::size_t i = 0; i < n; ++i)
            p[i] = positions(i);
        const float close = 0.9f * 2.0f * RADIUS;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (glm::distance(glm::vec2(p[i].x, p[i].z), glm::vec2(p[j].x, p[j].z)) < close)
                    ++_pairs;
        for (std::size_t i = 0; i < n; ++i) {
            if (_firstArrival < 0 && glm::distance(p[i], _s.goals[i]) < _s.arrival)
                _firstArrival = _frames;
            if (glm::distance(p[i], _s.goals[i]) < _s.arrival ||
                glm::distance(p[i], _anchor[i]) > 0.7f) {
                _anchor[i] = p[i];
                _since[i] = 0.0f;
            } else if ((_since[i] += STEP) > 2.0f) {
                _stuck[i] = true;
            }
        }
        ++_frames;
        _last = std::move(p);
    }
    Outcome Result() const {
        Outcome o;
        for (std::size_t i = 0; i < _last.size(); ++i) {
            o.reached += glm::distance(_last[i], _s.goals[i]) < _s.arrival ? 1 : 0;
            o.stuck += _stuck[i] ? 1 : 0;
        }
        o.overlaps = static_cast<double>(_pairs) / _frames;
        o.firstArrival = _firstArrival;
        o.final = _last;
        return o;
    }

private:
    const Scenario& _s;
    std::vector<glm::vec3> _anchor;
    std::vector<float> _since;
    std::vector<bool> _stuck;
    std::vector<glm::vec3> _last;
    long _pairs = 0;
    int _frames = 0;
    int _firstArrival = -1;
};

NavAgentParams Params(NavAvoidanceQuality q) {
    NavAgentParams p;
    p.radius = RADIUS;
    p.quality = q;
    return p;
}

Outcome RunOurs(const Scenario& s, NavAvoidanceQuality q, int threads) {
    NavMesh mesh;
    mesh.AddSurface(s.ground);
    NavCrowdSettings settings;
    settings.threads = threads;
    NavCrowd crowd(mesh, settings);
    std::vector<NavAgentId> ids;
    for (std::size_t i = 0; i < s.starts.size(); ++i) {
        ids.push_back(crowd.AddAgent(s.starts[i], Params(q)));
        EXPECT_TRUE(crowd.SetDestination(ids.back(), s.goals[i]));
    }
    Judge judge(s);
    for (int f = 0; f < static_cast<int>(s.seconds / STEP); ++f) {
        crowd.Update(STEP);
        judge.Frame([&](std::size_t i) { return crowd.Position(ids[i]); });
    }
    return judge.Result();
}

Outcome RunBare(const Scenario& s, NavAvoidanceQuality q) {
    NavMesh mesh;
    mesh.AddSurface(s.ground);
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), &dtFreeCrowd);
    crowd->init(static_cast<int>(s.starts.size()), 1.0f, &mesh.Detour());
    DetourCrowdReference::ConfigureAvoidance(*crowd);
    dtCrowdAgentParams ap;
    DetourCrowdReference::FillParams(Params(q), ap);
    const glm::vec3 ext(2, 4, 2);
    for (std::size_t i = 0; i < s.starts.size(); ++i) {
        glm::vec3 at, goal;
        mesh.FindNearestPoly(s.starts[i], ext, &at);
        const int id = crowd->addAgent(&at.x, &ap);
        const dtPolyRef ref = mesh.FindNearestPoly(s.goals[i], ext, &goal);
        crowd->requestMoveTarget(id, ref, &goal.x);
    }
    Judge judge(s);
    for (int f = 0; f < static_cast<int>(s.seconds / STEP); ++f) {
        crowd->update(STEP, nullptr);
        judge.Frame([&](std::size_t i) {
            const float* p = crowd->getAgent(static_cast<int>(i))->npos;
            return glm::vec3(p[0], p[1], p[2]);
        });
    }
    return judge.Result();
}

}  // namespace

class NavCrowdVsDetourTest : public ::testing::TestWithParam<NavAvoidanceQuality> {};

TEST_P(NavCrowdVsDetourTest, ReachesAsManyGoalsWithNoMoreOverlapsAndNoOneStuck) {
    for (const Scenario& s : {Crossing(), Bottleneck(), OneGoal()}) {
        const Outcome ours = RunOurs(s, GetParam(), 1);
        const Outcome bare = RunBare(s, GetParam());
        EXPECT_GE(ours.reached, bare.reached) << s.name;
        EXPECT_EQ(ours.reached, static_cast<int>(s.starts.size())) << s.name;
        EXPECT_LE(ours.overlaps, bare.overlaps + 1e-9) << s.name;
        EXPECT_LE(ours.stuck, bare.stuck) << s.name;
    }
}

TEST_P(NavCrowdVsDetourTest, ALoneAgentArrivesAsSoonAsDtCrowdsAcrossOpenTiledGround) {
    // dtCrowd looks for shortcuts and corners every step; ours less often must not walk longer.
    const Scenario s = LongWalk();
    const Outcome ours = RunOurs(s, GetParam(), 1);
    const Outcome bare = RunBare(s, GetParam());
    ASSERT_GE(bare.firstArrival, 0);
    ASSERT_GE(ours.firstArrival, 0);
    EXPECT_LE(ours.firstArrival, bare.firstArrival + static_cast<int>(0.1f / STEP));
}

TEST_P(NavCrowdVsDetourTest, TheOutcomeIsTheSameOnOneAndFourThreads) {
    Scenario s = Crossing();
    s.seconds = 8.0f;  // mid-crossing, where the most agents steer round each other
    const Outcome one = RunOurs(s, GetParam(), 1);
    const Outcome four = RunOurs(s, GetParam(), 4);
    ASSERT_EQ(one.final.size(), four.final.size());
    for (std::size_t i = 0; i < one.final.size(); ++i)
        EXPECT_EQ(std::memcmp(&one.final[i], &four.final[i], sizeof(glm::vec3)), 0) << i;
}

std::string QualityName(const ::testing::TestParamInfo<NavAvoidanceQuality>& param) {
    const char* const qualityNames[] = {"None", "Low", "Medium", "High"};
    return qualityNames[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(Qualities, NavCrowdVsDetourTest,
                         ::testing::Values(NavAvoidanceQuality::Low, NavAvoidanceQuality::Medium,
                                           NavAvoidanceQuality::High),
                         QualityName);
