#pragma once
// The sound card through SDL2: the mix is pulled on SDL's audio thread.

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace Engine {

class SdlAudioDevice final : public AudioDevice {
public:
    /// Opens the default output device; null (with a warning in the log) when there is none.
    static std::unique_ptr<SdlAudioDevice> TryCreate(int sampleRate = 44100);
    ~SdlAudioDevice() override;

    void Open(AudioMixer& mixer) override;
    void Close() override;
    int SampleRate() const override { return _sampleRate; }
    std::string Name() const override;

private:
    SdlAudioDevice(std::uint32_t device, int sampleRate)
        : _device(device), _sampleRate(sampleRate) {}
    static void Callback(void* user, unsigned char* stream, int bytes);

    std::uint32_t _device;
    int _sampleRate;
    AudioMixer* _mixer = nullptr;
};

}  // namespace Engine
