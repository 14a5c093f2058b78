#include "engine/nav/NavJamBreaker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavCrowdAgents.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTestWorld.h"

using namespace Engine;

namespace {

constexpr float JAM_STEP = 1.0f / 120.0f;
constexpr float JAM_RADIUS = 0.4f;
constexpr float JAM_SPEED = 3.5f;
const glm::vec3 JAM_EAST(JAM_SPEED, 0.0f, 0.0f);

/// Agent 0 walking east among agents 1.. standing where they are put; the others are its
/// neighbours.
struct Hemmed {
    NavCrowdAgents a;
    NavJamBreaker jams;
    std::vector<std::size_t> alsoTracked;  // stepped before agent 0, wanting to walk east

    explicit Hemmed(const std::vector<glm::vec2>& others, float speed = JAM_SPEED,
                    bool squeezes = true) {
        const std::size_t n = others.size() + 1;
        for (std::size_t i = 0; i < n; ++i) {
            a.slots.push_back(std::make_unique<NavCrowdSlot>());
            a.slots.back()->params.radius = JAM_RADIUS;
            a.slots.back()->params.speed = speed;
            a.slots.back()->params.squeezeWhenJammed = squeezes;
        }
        a.pos.assign(n, glm::vec3(0.0f));
        a.seen.assign(n, NavCrowdAgents::Seen{{0, 0}, {0, 0}, 0.0f, JAM_RADIUS, 2.0f});
        a.radius.assign(n, JAM_RADIUS);
        a.neighbours.assign(n * NavCrowdAgents::MAX_NEIGHBOURS, 0);
        a.neighbourCount.assign(n, 0);
        for (std::size_t k = 0; k < others.size(); ++k) {
            a.pos[k + 1] = {others[k].x, 0.0f, others[k].y};
            a.seen[k + 1].pos = others[k];
            a.neighbours[k] = static_cast<int>(k + 1);
        }
        a.neighbourCount[0] = static_cast<std::uint8_t>(others.size());
        jams.Resize(n);
        for (std::size_t i = 0; i < n; ++i)
            jams.Reset(i, {a.pos[i].x, a.pos[i].z});
    }
    /// Hems agent `k` in too, by agents of its own standing at `others` round it (not
    /// agent 0's neighbours); they start afresh with the rest.
    void HemIn(std::size_t k, const std::vector<glm::vec2>& others) {
        const glm::vec2 at(a.pos[k].x, a.pos[k].z);
        for (std::size_t m = 0; m < others.size(); ++m) {
            const std::size_t j = a.slots.size();
            a.slots.push_back(std::make_unique<NavCrowdSlot>());
            a.slots.back()->params = a.slots[0]->params;
            a.pos.push_back({at.x + others[m].x, 0.0f, at.y + others[m].y});
            a.seen.push_back(a.seen[0]);
            a.seen.back().pos = at + others[m];
            a.radius.push_back(JAM_RADIUS);
            a.neighbours.resize(a.slots.size() * NavCrowdAgents::MAX_NEIGHBOURS, 0);
            a.neighbourCount.push_back(0);
            a.neighbours[k * NavCrowdAgents::MAX_NEIGHBOURS + m] = static_cast<int>(j);
        }
        a.neighbourCount[k] = static_cast<std::uint8_t>(others.size());
        jams.Resize(a.slots.size());
        for (std::size_t i = 0; i < a.slots.size(); ++i)
            jams.Reset(i, {a.pos[i].x, a.pos[i].z});
    }
    /// Steps agent 0 `seconds` wanting `desired`, it and the crowd moving `walked` per second east;
    /// the seconds it first squeezed after, or -1.
    float Run(float seconds, glm::vec3 desired, float walked = 0.0f) {
        float squeezedAt = -1.0f;
        for (int f = 0; f < static_cast<int>(seconds / JAM_STEP + 0.5f); ++f) {
            jams.BeginStep();
            for (std::size_t k : alsoTracked)
                jams.Track(a, k, JAM_EAST, JAM_STEP);
            if (jams.Track(a, 0, desired, JAM_STEP) && squeezedAt < 0.0f)
                squeezedAt = static_cast<float>(f) * JAM_STEP;
            a.pos[0].x += walked * JAM_STEP;
            for (std::size_t k = 1; k < a.seen.size(); ++k)
                a.seen[k].pos.x += walked * JAM_STEP;  // the crowd moves along
        }
        return squeezedAt;
    }
};

/// `n` agents round the origin at `distance`.
std::vector<glm::vec2> Ring(int n, float distance) {
    std::vector<glm::vec2> out;
    for (int k = 0; k < n; ++k) {
        const float t = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
        out.push_back(distance * glm::vec2(std::cos(t), std::sin(t)));
    }
    return out;
}

const float JAM_CLOSE = NavJamBreaker::CROWD_DISTANCE * 2.0f * JAM_RADIUS - 0.01f;
const float JAM_FAR = NavJamBreaker::CROWD_DISTANCE * 2.0f * JAM_RADIUS + 0.01f;

}  // namespace

TEST(NavJamBreakerTest, AJammedAgentShovesFirstAndSlipsThroughOnlyIfStillJammed) {
    // Jammed after JAM_SECONDS, it shoves for SHOVE_SECONDS: pairs with it are still pushed
    // fully apart. Only then does it slip, barely pushed. Pairs without it keep their distance.
    constexpr float JAM = NavJamBreaker::JAM_SECONDS, SHOVE = NavJamBreaker::SHOVE_SECONDS;
    const struct {
        float seconds;  // since it began to walk
        bool squeezing, slipping;
    } phases[] = {{JAM - 0.05f, false, false},
                  {JAM + 0.05f, true, false},
                  {JAM + SHOVE - 0.05f, true, false},
                  {JAM + SHOVE + 0.05f, true, true},
                  {JAM + SHOVE + 1.0f, true, true}};
    Hemmed h(Ring(NavJamBreaker::CROWDED, JAM_CLOSE));
    float elapsed = 0.0f;
    for (const auto& p : phases) {
        h.Run(p.seconds - elapsed, JAM_EAST);
        elapsed = p.seconds;
        const float push = p.slipping ? 0.8f * NavJamBreaker::SQUEEZE_RADIUS : 0.8f;
        EXPECT_EQ(h.jams.Squeezing(0), p.squeezing) << p.seconds;
        EXPECT_EQ(h.jams.Slipping(0), p.slipping) << p.seconds;
        EXPECT_FLOAT_EQ(h.jams.PushDistance(0, 1, 0.8f), push) << p.seconds;
        EXPECT_FLOAT_EQ(h.jams.PushDistance(2, 0, 0.8f), push) << p.seconds;
        EXPECT_FLOAT_EQ(h.jams.PushDistance(1, 2, 0.8f), 0.8f) << p.seconds;
    }
}

TEST(NavJamBreakerTest, InAThrongOfSqueezersAJammedAgentSlipsAtOnce) {
    // Agent 0's first neighbours are hemmed in too and jam a moment before it does.
    for (const int squeezing : {NavJamBreaker::THRONG - 1, NavJamBreaker::THRONG}) {
        Hemmed h(Ring(8, JAM_CLOSE));
        for (int k = 1; k <= squeezing; ++k) {
            h.HemIn(static_cast<std::size_t>(k), Ring(NavJamBreaker::CROWDED, JAM_CLOSE));
            h.alsoTracked.push_back(static_cast<std::size_t>(k));
        }
        h.Run(0.1f, glm::vec3(0.0f));  // agent 0 stands a while: not jammed
        h.Run(NavJamBreaker::JAM_SECONDS + 2.0f * JAM_STEP, JAM_EAST);
        for (int k = 1; k <= squeezing; ++k)
            ASSERT_TRUE(h.jams.Squeezing(static_cast<std::size_t>(k))) << k;
        ASSERT_TRUE(h.jams.Squeezing(0)) << squeezing;
        EXPECT_EQ(h.jams.Slipping(0), squeezing >= NavJamBreaker::THRONG) << squeezing;
    }
}

TEST(NavJamBreakerTest, WalksThatFlowOrStopAreNeverJammed) {
    const struct {
        const char* name;
        std::vector<glm::vec2> others;
        glm::vec3 desired;
        float walked;  // per second
        float speed;
        bool squeezes = true;
    } cases[] = {
        {"one neighbour too few", Ring(NavJamBreaker::CROWDED - 1, JAM_CLOSE), JAM_EAST, 0.0f,
         JAM_SPEED},
        {"neighbours just too far", Ring(NavJamBreaker::CROWDED + 1, JAM_FAR), JAM_EAST, 0.0f,
         JAM_SPEED},
        {"slowing to a stop", Ring(8, JAM_CLOSE), JAM_EAST * 0.49f, 0.0f, JAM_SPEED},
        {"told to stand (speed 0)", Ring(8, JAM_CLOSE), glm::vec3(0.0f), 0.0f, 0.0f},
        {"told not to squeeze", Ring(8, JAM_CLOSE), JAM_EAST, 0.0f, JAM_SPEED, false},
    };
    for (const auto& c : cases) {
        Hemmed h(c.others, c.speed, c.squeezes);
        EXPECT_LT(h.Run(3.0f, c.desired, c.walked), 0.0f) << c.name;
    }
}

TEST(NavJamBreakerTest, ASqueezerIsFreeOnceItWalkedClearOrTheCrowdLetsGo) {
    {
        Hemmed h(Ring(8, JAM_CLOSE));
        h.Run(NavJamBreaker::JAM_SECONDS + NavJamBreaker::SHOVE_SECONDS + 0.05f, JAM_EAST);
        ASSERT_TRUE(h.jams.Slipping(0));
        // Walking slowly through: slipping until it is FREE_DISTANCE from where it began to.
        const float walked = 1.0f;  // per second
        const float seconds = NavJamBreaker::FREE_DISTANCE / walked;
        h.Run(seconds - 0.05f, JAM_EAST, walked);
        EXPECT_TRUE(h.jams.Squeezing(0));
        h.Run(0.1f, JAM_EAST, walked);
        EXPECT_FALSE(h.jams.Squeezing(0));
    }
    {
        Hemmed h(Ring(8, JAM_CLOSE));
        ASSERT_GE(h.Run(0.5f, JAM_EAST), 0.0f);
        ASSERT_FALSE(h.jams.Slipping(0));  // still shoving
        for (std::size_t k = 1; k < h.a.seen.size(); ++k)
            h.a.seen[k].pos *= 2.0f;  // the crowd spreads out
        EXPECT_LT(h.Run(0.1f, JAM_EAST), 0.0f);
        EXPECT_FALSE(h.jams.Squeezing(0));
    }
}

namespace {

/// Rings of agents each walking to the far side of the ring for `seconds`: they all meet in the
/// middle, where the crowd is too dense to give way. Where they end, and how many got across.
std::pair<std::vector<glm::vec3>, int> CrossTheRings(int threads, float seconds,
                                                     bool squeeze = true) {
    NavMesh mesh;
    mesh.AddSurface(Testing::Ground({0, 0, 0}, 12, 12));
    NavCrowdSettings settings;
    settings.threads = threads;
    NavCrowd crowd(mesh, settings);
    NavAgentParams params;
    params.radius = JAM_RADIUS;
    params.quality = NavAvoidanceQuality::Low;
    params.squeezeWhenJammed = squeeze;
    std::vector<NavAgentId> ids;
    std::vector<glm::vec3> goals;
    for (const float ring : {5.0f, 6.0f, 7.0f})
        for (const glm::vec2& p : Ring(static_cast<int>(ring * 6.0f), ring)) {
            ids.push_back(crowd.AddAgent({p.x, 0, p.y}, params));
            goals.push_back({-p.x, 0, -p.y});
            EXPECT_TRUE(crowd.SetDestination(ids.back(), goals.back()));
        }
    for (int f = 0; f < static_cast<int>(seconds / JAM_STEP); ++f)
        crowd.Update(JAM_STEP);
    std::pair<std::vector<glm::vec3>, int> out{{}, 0};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        out.first.push_back(crowd.Position(ids[i]));
        out.second += glm::distance(out.first.back(), goals[i]) < 1.0f ? 1 : 0;
    }
    return out;
}

}  // namespace

TEST(NavJamBreakerTest, ACrowdMeetingInTheMiddleSqueezesThroughToTheFarSide) {
    const auto [where, across] = CrossTheRings(1, 10.0f);
    EXPECT_GE(across, static_cast<int>(where.size()) * 9 / 10);
    // Kept strictly apart (the default), they mostly stand in the middle.
    EXPECT_LT(CrossTheRings(1, 10.0f, false).second, static_cast<int>(where.size()) / 2);
}

TEST(NavJamBreakerTest, WhoSqueezesDoesNotDependOnTheThreadCount) {
    const auto one = CrossTheRings(1, 4.0f).first;  // mid-crossing, squeezing
    const auto four = CrossTheRings(4, 4.0f).first;
    ASSERT_EQ(one.size(), four.size());
    EXPECT_EQ(std::memcmp(one.data(), four.data(), one.size() * sizeof one[0]), 0);
}
