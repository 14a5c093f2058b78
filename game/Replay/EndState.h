#pragma once
// The hash that says whether a replay ended where its recording did.

#include <cstdint>

namespace Engine {
class Scene;
}

namespace Korvane::Replay {

/// Hashes what a level's end leaves: every unit (team, level, health, position: exact bits, in a
/// canonical order), the energy and the wallet's balances.
std::uint64_t EndStateHash(const Engine::Scene& scene);

}  // namespace Korvane::Replay
