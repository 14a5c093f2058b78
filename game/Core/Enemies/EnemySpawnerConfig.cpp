#include "game/Core/Enemies/EnemySpawnerConfig.h"

#include "engine/core/Format.h"

namespace Korvane {

EnemySpawnerConfig EnemySpawnerConfig::Read(const Core::ConfigReader::Node& node) {
    using Core::Range;
    node.ExpectOnlyFields({"Name", "EnergyMultiplier", "EnergyProgression", "WinsInARowMultiplier",
                           "LevelProgressionMultiplier", "EnemyLevelProgression", "FirstWaveDelay",
                           "WaveInterval", "WaveCountProbability"});
    EnemySpawnerConfig config;
    config.Name = node.String("Name", false);
    // A force of zero sends empty waves, and a level with no enemy to kill never ends.
    config.EnergyMultiplier = node.Float("EnergyMultiplier", Range::Above(0.0, 1.0e6));
    // Below 1 the force shrinks level by level until it is empty.
    config.EnergyProgression = node.Float("EnergyProgression", Range::Between(1.0, 10.0));
    // Negative values shrink the force with every victory down to nothing.
    config.WinsInARowMultiplier = node.Float("WinsInARowMultiplier", Range::Between(0.0, 10.0));
    config.LevelProgressionMultiplier =
        node.Float("LevelProgressionMultiplier", Range::Between(0.0, 10.0));
    config.EnemyLevelProgression = node.Int("EnemyLevelProgression", Range::Between(0, 1000));
    // Seconds; a level must get its first wave within a minute.
    config.FirstWaveDelay = node.Float("FirstWaveDelay", Range::Between(0.0, 60.0));
    // Seconds; the wave warning grows and shrinks for one second of it.
    config.WaveInterval = node.Float("WaveInterval", Range::Between(1.0, 60.0));
    config.WaveCountProbability.clear();
    float total = 0.0f;
    // Entry i weighs i + 1 waves.
    auto weights = node.Array("WaveCountProbability");
    if (weights.empty() || weights.size() > 100)
        node.Child("WaveCountProbability").Fail("expected 1 to 100 weights");
    for (const auto& weight : weights) {
        config.WaveCountProbability.push_back(weight.AsFloat(Range::Between(0.0, 1.0e6)));
        total += config.WaveCountProbability.back();
    }
    if (!(total > 0.0f))
        node.Child("WaveCountProbability").Fail("the weights must not all be zero");
    // The last wave of the most waves the weights allow comes this long after the start.
    int mostWaves = 0;
    for (std::size_t i = 0; i < config.WaveCountProbability.size(); ++i)
        if (config.WaveCountProbability[i] > 0.0f) mostWaves = static_cast<int>(i) + 1;
    const double lastWave = config.FirstWaveDelay + mostWaves * double{config.WaveInterval};
    if (lastWave > MAX_LAST_WAVE_SECONDS)
        node.Child("WaveInterval")
            .Fail(Engine::Format("the last of {0} waves would come {1} s after the start "
                                 "(FirstWaveDelay + {0} x WaveInterval); every wave must come "
                                 "within {2} s",
                                 mostWaves, lastWave, MAX_LAST_WAVE_SECONDS));
    return config;
}

}  // namespace Korvane
