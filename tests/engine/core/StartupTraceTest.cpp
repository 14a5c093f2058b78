#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/StartupTrace.h"

namespace {

using Engine::StartupTrace;

// Tracing is for the whole process once on, so this one test sees it from off to on.
TEST(StartupTrace, NotesEachPhaseOnceInOrderFromTheProgramsStartAndReportsThemForTools) {
    StartupTrace::Mark("before tracing");
    EXPECT_TRUE(StartupTrace::Moments().empty() || StartupTrace::Enabled());
    const bool wasOn = StartupTrace::Enabled();
    StartupTrace::Enable();
    StartupTrace::Mark("trace test: first");
    StartupTrace::Mark("trace test: second");
    StartupTrace::Mark("trace test: first");  // only its first ending counts

    const auto& moments = StartupTrace::Moments();
    ASSERT_GE(moments.size(), 3u);
    EXPECT_EQ(moments.front().phase, "loaded");
    if (!wasOn) {
        for (const auto& m : moments)
            EXPECT_NE(m.phase, "before tracing");
    }
    int firsts = 0;
    for (std::size_t i = 1; i < moments.size(); ++i) {
        EXPECT_GE(moments[i].monotonicNs, moments[i - 1].monotonicNs);
        firsts += moments[i].phase == "trace test: first";
    }
    EXPECT_EQ(firsts, 1);

    // The last line is JSON with every phase and its clock reading.
    const std::string report = StartupTrace::Report();
    EXPECT_NE(report.find("[Startup] trace test: second"), std::string::npos);
    const std::size_t at = report.find("{\"startup\":");
    ASSERT_NE(at, std::string::npos);
    const auto json = nlohmann::json::parse(report.substr(at));
    ASSERT_EQ(json.at("startup").size(), moments.size());
    EXPECT_EQ(json.at("startup").back().at("phase"), moments.back().phase);
    EXPECT_EQ(json.at("startup").back().at("ns").get<std::int64_t>(), moments.back().monotonicNs);
}

}  // namespace
