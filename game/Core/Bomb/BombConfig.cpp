/*
 * Reads the bomb's settings from one configuration node and looks the sound up at once, so a
 * misspelt name fails on loading and not when a bomb is released.
 */
#include "game/Core/Bomb/BombConfig.h"

#include "game/Audio/SoundLibrary.h"

namespace Korvane {

BombConfig BombConfig::Read(const Core::ConfigReader::Node& node) {
    using Core::Range;
    node.ExpectOnlyFields({"Name", "BombCost", "BombExplosionSound", "BombExplosionSoundDelay"});
    // The struct's initial values, such as 10 crystals, are no fallback for missing fields: the
    // reads below overwrite them and pass no default.
    BombConfig config;
    config.Name = node.String("Name", false);
    config.BombCost = node.Float("BombCost", Range::NonNegative());
    config.BombExplosionSoundName = node.String("BombExplosionSound", false);
    config.BombExplosionSound = Audio::SoundLibrary::Find(config.BombExplosionSoundName);
    if (!config.BombExplosionSound)
        node.Child("BombExplosionSound")
            .Fail("unknown sound \"" + config.BombExplosionSoundName + "\"");
    config.BombExplosionSoundDelay = node.Float("BombExplosionSoundDelay", Range::NonNegative());
    return config;
}

}  // namespace Korvane
