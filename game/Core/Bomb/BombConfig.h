#pragma once
// The bomb's price and its explosion sound.

#include <string>

#include "engine/audio/AudioClip.h"
#include "game/Core/Config/ConfigReader.h"

namespace Korvane {

struct BombConfig {
    std::string Name;
    float BombCost = 10.0f;  // crystals
    /// Name of a sound of the game's library, and the clip it names.
    std::string BombExplosionSoundName = "Explosion";
    Engine::AudioClipPtr BombExplosionSound;
    /// Seconds from the bomb's release (not its impact) to the sound.
    float BombExplosionSoundDelay = 1.4f;

    /// Reads the fields and resolves the sound; an unknown sound name is a DataError at its field.
    static BombConfig Read(const Core::ConfigReader::Node& node);
};

}  // namespace Korvane
