#pragma once
// The sound of one runtime: every playing voice, mixed into the output device.
//
// Voices are started and stopped on the main thread; the device may pull the mix from its own
// thread, so the voice list is guarded. The default device is silent (headless); the window back
// end swaps in a sound card with SetDevice.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Runtime.h"

namespace Engine {

class AudioDevice;

class AudioMixer final : public RuntimeService {
    struct Voice {
        std::uint64_t id;
        AudioClipPtr clip;
        bool loop;
        float volume;
        std::int64_t delayFrames;  // output frames still to wait
        double position = 0.0;     // in clip samples
    };

public:
    using VoiceId = std::uint64_t;
    static constexpr int kChannels = 2;

    /// The voices at one moment, to hear later what the frames after it sounded like.
    struct Snapshot {
        std::vector<Voice> voices;
        float masterVolume = 1.0f;
        int sampleRate = 44100;
    };

    /// Opens a silent device, pumped in the render phase of every frame with the real frame time.
    explicit AudioMixer(Runtime& runtime);
    ~AudioMixer() override;

    static AudioMixer& Current();

    /// Starts `clip` after `delaySeconds` of real time, once or looping; returns its voice (never
    /// 0).
    VoiceId Play(AudioClipPtr clip, float delaySeconds, bool loop, float volume = 1.0f);
    void Stop(VoiceId voice);
    void StopAll();
    /// Waiting for its delay or sounding.
    bool IsPlaying(VoiceId voice) const;
    std::size_t VoiceCount() const;
    void SetVolume(VoiceId voice, float volume);

    /// 0..1 applied to the whole mix.
    float MasterVolume() const;
    void SetMasterVolume(float volume);

    /// Fills `frames` interleaved stereo frames (out has frames * kChannels floats) and moves every
    /// voice on; called by the device.
    void Mix(float* out, int frames);
    /// Moves every voice on by `frames` exactly as Mix would, without making the samples (a device
    /// nobody hears); `before`, if given, first receives the voices as they were.
    void Advance(int frames, Snapshot* before = nullptr);
    /// The `frames` that Mix would have made from `snapshot` (which moves on with them).
    static void MixSnapshot(Snapshot& snapshot, float* out, int frames);

    /// Replaces the device (the old one is closed first).
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() const { return *_device; }

private:
    static void MixVoices(std::vector<Voice>& voices, float masterVolume, int sampleRate,
                          float* out, int frames);
    void RemoveEnded();

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    float _masterVolume = 1.0f;
    int _sampleRate = 44100;
    std::unique_ptr<AudioDevice> _device;
};

}  // namespace Engine
