#pragma once
// The plain dtCrowd set-up our crowd is judged against, in tests and in bench_crowd. Its values
// are fixed on purpose: tuning our own steering must not move the yardstick.

#include "engine/nav/NavAgentParams.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace Engine {

struct DetourCrowdReference {
    /// dtCrowd's parameters for an agent of `params`.
    static void FillParams(const NavAgentParams& params, dtCrowdAgentParams& out);
    /// dtCrowd's Low, Medium and High obstacle-avoidance configurations (slots 0, 1, 2).
    static void ConfigureAvoidance(dtCrowd& crowd);
};

}  // namespace Engine
