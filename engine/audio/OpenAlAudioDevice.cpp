/*
 * Streams the mix through a small set of buffers that circulate between a free list and the queue
 * of one OpenAL source. Each Pump takes back the buffers already played, refills them from the
 * mixer and queues them again. The mixer is only pulled between Open and Close, and always inside
 * Pump.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace Engine {

// clang-format off
EM_JS(void, korvane_audio_resume, (), {
    if (typeof AL !== "undefined" && AL.currentCtx && AL.currentCtx.audioCtx.state !== "running")
        AL.currentCtx.audioCtx.resume();
});
EM_JS(int, korvane_audio_running, (), {
    return (typeof AL !== "undefined" && AL.currentCtx &&
            AL.currentCtx.audioCtx.state === "running") ? 1 : 0;
});
// clang-format on

struct OpenAlAudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    std::array<ALuint, BUFFERS> buffers{};
    std::vector<ALuint> free;  // buffers not queued
    // The order matters: OpenAL refuses to delete buffers still queued on a source, and the source
    // and buffers need the context, which in turn needs the device. Each handle is checked because
    // TryCreate may give up halfway and leave the cleanup to this destructor.
    ~Handles() {
        if (source) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        if (buffers[0]) alDeleteBuffers(BUFFERS, buffers.data());
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::TryCreate(int sampleRate) {
    auto al = std::make_unique<Handles>();
    al->device = alcOpenDevice(nullptr);
    if (!al->device) {
        Log::Warning("[Audio] no sound: the browser offers no audio output");
        return nullptr;
    }
    al->context = alcCreateContext(al->device, nullptr);
    if (!al->context || !alcMakeContextCurrent(al->context)) {
        Log::Warning("[Audio] no sound: no audio context");
        return nullptr;
    }
    alGenSources(1, &al->source);
    alGenBuffers(BUFFERS, al->buffers.data());
    // OpenAL holds an error until it is read, so one check covers both calls above.
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("[Audio] no sound: cannot make a streaming source");
        return nullptr;
    }
    al->free.assign(al->buffers.begin(), al->buffers.end());
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(al), sampleRate));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Handles> handles, int sampleRate)
    : _al(std::move(handles)), _sampleRate(sampleRate) {}

// Defined here because deleting Handles needs its full definition, which the header lacks.
OpenAlAudioDevice::~OpenAlAudioDevice() = default;

void OpenAlAudioDevice::Open(AudioMixer& mixer) {
    _mixer = &mixer;
}

void OpenAlAudioDevice::Close() {
    _mixer = nullptr;
    // Stopping marks the queued buffers as processed, so the first Pump after a new Open reclaims
    // them.
    alSourceStop(_al->source);
}

void OpenAlAudioDevice::Fill(unsigned buffer) {
    _mix.assign(static_cast<std::size_t>(BUFFER_FRAMES) * AudioMixer::kChannels, 0.0f);
    _samples.resize(_mix.size());
    _mixer->Mix(_mix.data(), BUFFER_FRAMES);
    // Clamping comes first so that loud mixes flatten instead of wrapping around: 1.5 becomes
    // 32767.
    for (std::size_t i = 0; i < _mix.size(); ++i)
        _samples[i] = static_cast<short>(std::lround(std::clamp(_mix[i], -1.0f, 1.0f) * 32767.0f));
    // OpenAL copies the samples, so _samples can be reused for the next buffer.
    alBufferData(buffer, AL_FORMAT_STEREO16, _samples.data(),
                 static_cast<ALsizei>(_samples.size() * sizeof(short)), _sampleRate);
    alSourceQueueBuffers(_al->source, 1, &buffer);
}

void OpenAlAudioDevice::Pump(float /*seconds*/) {
    if (!_mixer) return;
    // The browser plays the queue on its own; the frame only tops it up.
    ALint processed = 0;
    alGetSourcei(_al->source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint done = 0;
        alSourceUnqueueBuffers(_al->source, 1, &done);
        _al->free.push_back(done);
    }
    // Each Fill moves the voices on by 1024 frames, so the first Pump mixes 4096 frames and later
    // ones only as many as were played.
    while (!_al->free.empty()) {
        Fill(_al->free.back());
        _al->free.pop_back();
    }
    ALint state = 0;
    alGetSourcei(_al->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(_al->source);  // it stops when the queue ran dry
}

void OpenAlAudioDevice::Unlock() {
    korvane_audio_resume();
}

bool OpenAlAudioDevice::Running() {
    return korvane_audio_running() != 0;
}

}  // namespace Engine
