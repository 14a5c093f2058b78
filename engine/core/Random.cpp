/*
 * Draws numbers from one shared 64-bit Mersenne Twister, or from the separate engine inside each
 * SeededRandom. Both integer ranges go through one helper, and the shared engine can be saved and
 * resumed through its stream text.
 */
#include "engine/core/Random.h"

#include <optional>
#include <sstream>

namespace Engine {
namespace {

std::mt19937_64& Shared() {
    // The fixed seed makes every run draw the same sequence until Seed or Restore changes it.
    static std::mt19937_64 engine{0x4B6F7276616E65ull};
    return engine;
}

int UniformInt(std::mt19937_64& engine, int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence `max - 1`: (0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

}  // namespace

int Random::Range(int min, int max) {
    return UniformInt(Shared(), min, max);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Draw on the closed interval by scaling a [0, 1] value.
    return min + (max - min) * Value();
}

float Random::Value() {
    // Dividing by the engine's largest output makes exactly 1 reachable.
    constexpr double top = static_cast<double>(std::mt19937_64::max());
    return static_cast<float>(static_cast<double>(Shared()()) / top);
}

void Random::Seed(std::uint64_t seed) {
    Shared().seed(seed);
}

std::string Random::State() {
    std::ostringstream out;
    out << Shared();
    return out.str();
}

namespace {
std::optional<std::mt19937_64> ReadState(const std::string& state) {
    std::istringstream in(state);
    std::mt19937_64 engine;
    in >> engine;
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    // Only whitespace may follow the state. This tests eof, not fail, because skipping whitespace
    // at the end can itself set fail.
    if (!in.eof()) return std::nullopt;
    return engine;
}
}  // namespace

bool Random::Restore(const std::string& state) {
    std::optional<std::mt19937_64> engine = ReadState(state);
    // Parsing went into a temporary, so a bad text leaves the shared engine untouched.
    if (!engine) return false;
    Shared() = *engine;
    return true;
}

bool Random::IsState(const std::string& state) {
    return ReadState(state).has_value();
}

SeededRandom::SeededRandom(std::uint64_t seed) : _engine(seed) {}

double SeededRandom::NextDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(_engine);
}

int SeededRandom::Next(int min, int max) {
    return UniformInt(_engine, min, max);
}

}  // namespace Engine
