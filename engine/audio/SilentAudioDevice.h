#pragma once
// An audio device that plays in step with the frames and throws the sound away (headless runs).
//
// Voices still start after their delay and end after their length, in real (unscaled) time, so
// headless runs and tests see sounds come and go as a player would. Nobody hears the mix, so it is
// only made when someone asks for the last pump's peak: the pump keeps the voices as they were and
// moves them on without making samples.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace Engine {

class SilentAudioDevice final : public AudioDevice {
public:
    explicit SilentAudioDevice(int sampleRate = 44100) : _sampleRate(sampleRate) {}

    void Open(AudioMixer& mixer) override { _mixer = &mixer; }
    void Close() override { _mixer = nullptr; }
    void Pump(float seconds) override;
    int SampleRate() const override { return _sampleRate; }
    std::string Name() const override { return "silent"; }

    /// Frames played since opening.
    std::uint64_t FramesMixed() const { return _framesMixed; }
    /// Largest absolute sample of the last pump (to see that something sounded); mixes that pump
    /// the first time it is asked.
    float LastPeak() const;

private:
    AudioMixer* _mixer = nullptr;
    int _sampleRate;
    double _owed = 0.0;  // fractions of a frame carried between pumps
    std::uint64_t _framesMixed = 0;
    // The last pump: its voices as they were before it and its length, until its peak is asked.
    mutable AudioMixer::Snapshot _lastPump;
    mutable int _lastPumpFrames = 0;
    mutable float _lastPeak = 0.0f;
    mutable std::vector<float> _buffer;
};

}  // namespace Engine
