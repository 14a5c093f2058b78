#include "game/Core/Enemies/EnemySpawnerConfig.h"

namespace Korvane {

EnemySpawnerConfig EnemySpawnerConfig::Read(const Core::ConfigReader::Node& node) {
    using Core::Range;
    node.ExpectOnlyFields({"Name", "EnergyMultiplier", "EnergyProgression", "WinsInARowMultiplier",
                           "LevelProgressionMultiplier", "EnemyLevelProgression", "FirstWaveDelay",
                           "WaveInterval", "WaveCountProbability"});
    EnemySpawnerConfig config;
    config.Name = node.String("Name", false);
    config.EnergyMultiplier = node.Float("EnergyMultiplier", Range::NonNegative());
    config.EnergyProgression = node.Float("EnergyProgression", Range::Positive());
    config.WinsInARowMultiplier = node.Float("WinsInARowMultiplier");
    config.LevelProgressionMultiplier = node.Float("LevelProgressionMultiplier");
    config.EnemyLevelProgression = node.Int("EnemyLevelProgression", Range::NonNegative());
    config.FirstWaveDelay = node.Float("FirstWaveDelay", Range::NonNegative());
    config.WaveInterval = node.Float("WaveInterval", Range::NonNegative());
    config.WaveCountProbability.clear();
    float total = 0.0f;
    for (const auto& weight : node.Array("WaveCountProbability")) {
        config.WaveCountProbability.push_back(weight.AsFloat(Range::NonNegative()));
        total += config.WaveCountProbability.back();
    }
    if (!(total > 0.0f))
        node.Child("WaveCountProbability").Fail("the weights must not all be zero");
    return config;
}

}  // namespace Korvane
