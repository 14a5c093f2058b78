#pragma once
// The browser's sound through OpenAL (WebAudio behind Emscripten's OpenAL): the mix is made on the
// main thread once per frame and queued on one streaming source a few buffers ahead.
//
// Browsers start audio suspended until the page has had a user gesture; Unlock() resumes it and is
// called by the web back end on the first touch, click or key.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

class OpenAlAudioDevice final : public AudioDevice {
public:
    static constexpr int BUFFER_FRAMES = 1024;
    static constexpr int BUFFERS = 4;  // about 90 ms ahead at 44.1 kHz

    /// Opens the default output; null (with a warning in the log) when there is none.
    static std::unique_ptr<OpenAlAudioDevice> TryCreate(int sampleRate = 44100);
    ~OpenAlAudioDevice() override;

    void Open(AudioMixer& mixer) override;
    void Close() override;
    void Pump(float seconds) override;
    int SampleRate() const override { return _sampleRate; }
    std::string Name() const override { return "OpenAL"; }

    /// Resumes the browser's audio context (must run inside a user gesture's event handler).
    static void Unlock();
    /// Whether the browser's audio context is running.
    static bool Running();

private:
    struct Handles;
    OpenAlAudioDevice(std::unique_ptr<Handles> handles, int sampleRate);
    void Fill(unsigned buffer);

    std::unique_ptr<Handles> _al;
    int _sampleRate;
    AudioMixer* _mixer = nullptr;
    std::vector<float> _mix;
    std::vector<short> _samples;
};

}  // namespace Engine
