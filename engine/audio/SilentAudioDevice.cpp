/*
 * Turns frame time into whole audio frames for the mixer, and makes samples only when LastPeak
 * asks.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace Engine {

void SilentAudioDevice::Pump(float seconds) {
    if (!_mixer || seconds <= 0.0f) return;
    _owed += static_cast<double>(seconds) * _sampleRate;
    // For example, 0.0125 s at 44100 Hz owes 551.25 frames: 551 are played and 0.25 waits for the
    // next pump.
    auto frames = static_cast<int>(std::floor(_owed));
    _owed -= frames;
    _mixer->Advance(frames, &_lastPump);
    _lastPumpFrames = frames;
    _lastPeak = 0.0f;
    _framesMixed += static_cast<std::uint64_t>(frames);
}

float SilentAudioDevice::LastPeak() const {
    constexpr int kChunk = 4096;
    // Counting down to 0 makes a second call return the stored peak.
    while (_lastPumpFrames > 0) {
        int n = std::min(_lastPumpFrames, kChunk);
        _buffer.resize(static_cast<std::size_t>(n) * AudioMixer::kChannels);
        AudioMixer::MixSnapshot(_lastPump, _buffer.data(), n);
        for (float s : _buffer)
            _lastPeak = std::max(_lastPeak, std::abs(s));
        _lastPumpFrames -= n;
    }
    _lastPump.voices.clear();  // lets go of the clips
    return _lastPeak;
}

}  // namespace Engine
