#pragma once
// An audio device that mixes in step with the frames and throws the sound away (headless runs).
//
// Voices still start after their delay and end after their length, in real (unscaled) time, so
// headless runs and tests see sounds come and go as a player would.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

class SilentAudioDevice final : public AudioDevice {
public:
    explicit SilentAudioDevice(int sampleRate = 44100) : _sampleRate(sampleRate) {}

    void Open(AudioMixer& mixer) override { _mixer = &mixer; }
    void Close() override { _mixer = nullptr; }
    void Pump(float seconds) override;
    int SampleRate() const override { return _sampleRate; }
    std::string Name() const override { return "silent"; }

    /// Frames mixed since opening.
    std::uint64_t FramesMixed() const { return _framesMixed; }
    /// Largest absolute sample of the last pump (to see that something sounded).
    float LastPeak() const { return _lastPeak; }

private:
    AudioMixer* _mixer = nullptr;
    int _sampleRate;
    double _owed = 0.0;  // fractions of a frame carried between pumps
    std::uint64_t _framesMixed = 0;
    float _lastPeak = 0.0f;
    std::vector<float> _buffer;
};

}  // namespace Engine
