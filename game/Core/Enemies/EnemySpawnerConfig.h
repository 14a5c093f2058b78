#pragma once
// The tuning of the enemy side: force size, growth, wave schedule and wave counts.

#include <string>
#include <vector>

#include "game/Core/Config/ConfigReader.h"

namespace Korvane {

struct EnemySpawnerConfig {
    /// Seconds from a level's start by which its last wave must have come, so that a level
    /// ends in minutes whatever the weights draw.
    static constexpr double MAX_LAST_WAVE_SECONDS = 300.0;

    std::string Name;
    float EnergyMultiplier = 1.0f;      // enemy power per point of the player's energy maximum
    float EnergyProgression = 1.1f;     // base of the growth with the level number
    float WinsInARowMultiplier = 0.1f;  // power added per victory in a row (fraction)
    float LevelProgressionMultiplier = 1.0f;
    int EnemyLevelProgression = 5;  // level numbers per enemy unit level; 0: always 1
    float FirstWaveDelay = 3.0f;    // seconds from level start to the first announcement
    float WaveInterval = 6.0f;      // announcement to creation, and between waves
    std::vector<float> WaveCountProbability{1.0f};  // weight of i + 1 waves

    /// The unit level of the enemies created at level number `levelNumber`.
    int EnemyLevel(int levelNumber) const {
        return (EnemyLevelProgression == 0 ? 0 : (levelNumber - 1) / EnemyLevelProgression) + 1;
    }

    static EnemySpawnerConfig Read(const Core::ConfigReader::Node& node);
};

}  // namespace Korvane
