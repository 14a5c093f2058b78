/*
 * Takes over a sound's samples and rejects a rate of zero or below, since Length divides by it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Errors.h"

namespace Engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _samples(std::move(samples)) {
    if (_sampleRate <= 0)
        throw ArgumentError("AudioClip '" + _name + "': sample rate must be positive");
}

}  // namespace Engine
