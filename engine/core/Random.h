#pragma once
// The shared random source and seeded generator objects.

#include <cstdint>
#include <random>
#include <string>

namespace Engine {

/// The engine's shared source of uniform draws.
class Random {
public:
    /// Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [min, max] (both ends reachable).
    static float Range(float min, float max);
    /// Uniform float in [0, 1].
    static float Value();
    /// Reseeds the shared source (tests, seeded runs).
    static void Seed(std::uint64_t seed);
    /// The shared source's whole state as text, so a run can be resumed from this point.
    static std::string State();
    /// Resumes from a State() text; returns false (and keeps the state) when it is not one.
    static bool Restore(const std::string& state);
    /// Whether `state` is a State() text that Restore takes.
    static bool IsState(const std::string& state);
};

/// A generator object created per use, seeded at construction.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed);
    /// Uniform in [0, 1).
    double NextDouble();
    /// Uniform integer in [min, max); returns min when max <= min.
    int Next(int min, int max);
    /// Uniform integer in [0, max).
    int Next(int max) { return Next(0, max); }

private:
    std::mt19937_64 _engine;
};

}  // namespace Engine
