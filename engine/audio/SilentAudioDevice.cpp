#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace Engine {

void SilentAudioDevice::Pump(float seconds) {
    if (!_mixer || seconds <= 0.0f) return;
    _owed += static_cast<double>(seconds) * _sampleRate;
    auto frames = static_cast<int>(std::floor(_owed));
    _owed -= frames;
    _lastPeak = 0.0f;
    constexpr int kChunk = 4096;
    while (frames > 0) {
        int n = std::min(frames, kChunk);
        _buffer.resize(static_cast<std::size_t>(n) * AudioMixer::kChannels);
        _mixer->Mix(_buffer.data(), n);
        for (float s : _buffer)
            _lastPeak = std::max(_lastPeak, std::abs(s));
        _framesMixed += static_cast<std::uint64_t>(n);
        frames -= n;
    }
}

}  // namespace Engine
