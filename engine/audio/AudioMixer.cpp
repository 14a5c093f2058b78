/*
 * Keeps the list of playing voices and sums them into interleaved two-channel output. A mutex
 * guards the voices, the master volume and the sample rate, so calls that change them can overlap
 * with a device asking for sound through Mix. StepVoice moves voices along whether they are heard
 * (Mix) or not (Advance), and RemoveEnded then drops the finished ones. Advance can first copy the
 * state into a Snapshot, from which MixSnapshot produces the sound later.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Errors.h"
#include "engine/time/Time.h"

namespace Engine {

AudioMixer::AudioMixer(Runtime& runtime) {
    // Set before the handler is registered, so the handler always finds a device; it reads _device
    // at each call and so follows later changes.
    SetDevice(std::make_unique<SilentAudioDevice>());
    runtime.AddPhaseHandler(FramePhase::Render,
                            [this] { _device->Pump(Time::UnscaledDeltaTime()); });
}

AudioMixer::~AudioMixer() {
    if (_device) _device->Close();
}

AudioMixer& AudioMixer::Current() {
    return Runtime::Current().Service<AudioMixer>();
}

void AudioMixer::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) throw ArgumentError("AudioMixer: null device");
    // The old device must stop calling Mix before the rate changes, and the new rate must be in
    // place before Open, after which Mix may be called. Open runs outside the lock because Mix
    // takes it.
    if (_device) _device->Close();
    {
        std::lock_guard lock(_mutex);
        _sampleRate = device->SampleRate();
    }
    _device = std::move(device);
    _device->Open(*this);
}

AudioMixer::VoiceId AudioMixer::Play(AudioClipPtr clip, float delaySeconds, bool loop,
                                     float volume) {
    if (!clip) throw ArgumentError("AudioMixer: cannot play a null clip");
    std::lock_guard lock(_mutex);
    VoiceId id = _nextId++;
    // Delays are counted in output frames: 0.25 s at 48000 gives 12000. A negative delay starts at
    // once.
    auto delay =
        static_cast<std::int64_t>(std::llround(std::max(0.0f, delaySeconds) * _sampleRate));
    _voices.push_back({id, std::move(clip), loop, std::clamp(volume, 0.0f, 1.0f), delay});
    return id;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(_mutex);
    // The id of a voice that has already ended matches nothing, so stopping it has no effect.
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_voices.begin(), _voices.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(_mutex);
    return _masterVolume;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

namespace {

// Steps one voice through `frames` output frames, calling sound(frame, sampleIndex, fraction) for
// each frame it sounds; the one stepping rule for mixing and for advancing unheard, so both end
// voices on the same frame.
template <class Voice, class Sound>
void StepVoice(Voice& v, int frames, int sampleRate, Sound&& sound) {
    const auto count = static_cast<double>(v.clip->SampleCount());
    // Clip samples per output frame: a 22050 clip on a 44100 output moves 0.5 a frame.
    const double step = static_cast<double>(v.clip->SampleRate()) / sampleRate;
    int frame = 0;
    // A delay can end inside a block: with 300 left and 512 frames, sound starts at frame 300;
    // with 1000 left, the block stays silent and 488 remain.
    if (v.delayFrames > 0) {
        std::int64_t wait = std::min<std::int64_t>(v.delayFrames, frames);
        v.delayFrames -= wait;
        frame = static_cast<int>(wait);
    }
    for (; frame < frames; ++frame) {
        if (v.position >= count) {
            // An empty clip stops here even when looping, as there is no sample to read and fmod
            // by zero gives NaN.
            if (!v.loop || count == 0.0) break;
            // Keeping the fraction holds the loop in time: position 100.5 in a clip of 100 samples
            // continues at 0.5.
            v.position = std::fmod(v.position, count);
        }
        sound(frame, v.position);
        v.position += step;
    }
}

}  // namespace

// Overwrites `out` and moves the voices on. It takes no lock, so the caller must guard the voices.
void AudioMixer::MixVoices(std::vector<Voice>& voices, float masterVolume, int sampleRate,
                           float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    for (Voice& v : voices) {
        const std::vector<float>& samples = v.clip->Samples();
        StepVoice(v, frames, sampleRate, [&](int frame, double position) {
            // Linear interpolation between neighbouring samples (clips may use another rate).
            auto i = static_cast<std::size_t>(position);
            double frac = position - static_cast<double>(i);
            float a = samples[i];
            // After the last sample a loop blends towards its first and other clips towards
            // silence. Position 2.25 between 0.4 and 0.8 gives 0.5.
            float b = (i + 1 < samples.size()) ? samples[i + 1] : (v.loop ? samples[0] : 0.0f);
            float s = static_cast<float>(a + (b - a) * frac) * v.volume * masterVolume;
            out[frame * kChannels] += s;
            out[frame * kChannels + 1] += s;
        });
    }
    // Many overlapping sounds: clip rather than wrap.
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(frames) * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::RemoveEnded() {
    // Needs the lock held. Looping voices stay until stopped, and a delayed one stays until its
    // wait is over.
    std::erase_if(_voices, [](const Voice& v) {
        return v.delayFrames == 0 && !v.loop &&
               v.position >= static_cast<double>(v.clip->SampleCount());
    });
}

void AudioMixer::Mix(float* out, int frames) {
    std::lock_guard lock(_mutex);
    MixVoices(_voices, _masterVolume, _sampleRate, out, frames);
    RemoveEnded();
}

void AudioMixer::Advance(int frames, Snapshot* before) {
    std::lock_guard lock(_mutex);
    // Copied before stepping, so the snapshot starts at the first of these frames.
    if (before) {
        before->voices = _voices;
        before->masterVolume = _masterVolume;
        before->sampleRate = _sampleRate;
    }
    for (Voice& v : _voices)
        StepVoice(v, frames, _sampleRate, [](int, double) {});
    RemoveEnded();
}

void AudioMixer::MixSnapshot(Snapshot& snapshot, float* out, int frames) {
    // This moves the snapshot's own positions, so a second call continues where the first ended.
    MixVoices(snapshot.voices, snapshot.masterVolume, snapshot.sampleRate, out, frames);
}

}  // namespace Engine
