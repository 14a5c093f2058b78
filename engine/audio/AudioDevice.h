#pragma once
// Where the mixed sound goes: a sound card, or nowhere in headless runs.

#include <string>

namespace Engine {

class AudioMixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts taking sound from `mixer` (which outlives the device's use of it).
    virtual void Open(AudioMixer& mixer) = 0;
    /// Stops taking sound; after it returns the mixer is no longer called.
    virtual void Close() = 0;
    /// Once per frame with the frame's real duration; a device that pulls on its own ignores it.
    virtual void Pump(float /*seconds*/) {}
    /// Output frames per second.
    virtual int SampleRate() const = 0;
    virtual std::string Name() const = 0;
};

}  // namespace Engine
