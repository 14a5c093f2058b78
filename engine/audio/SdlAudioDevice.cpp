/*
 * Lets SDL pull the mix through a callback on its audio thread. TryCreate opens the device paused,
 * Open hands it the mixer and starts it, and Close takes the mixer away again. Both threads use
 * _mixer, so it changes only under the device lock, which SDL also holds around the callback.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace Engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::TryCreate(int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[Audio] no sound: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    // Made before the device opens because the callback needs its address. While the id is 0 the
    // destructor does nothing, so the failure branch below shuts the subsystem down itself.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(0, sampleRate));
    want.userdata = device.get();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log::Warning(std::string("[Audio] no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->_device = id;
    // SDL may choose another rate, such as 48000 for 44100, and the mix must match it.
    device->_sampleRate = have.freq;
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device == 0) return;  // never opened
    Close();
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Open(AudioMixer& mixer) {
    SDL_LockAudioDevice(_device);
    _mixer = &mixer;
    SDL_UnlockAudioDevice(_device);
    SDL_PauseAudioDevice(_device, 0);
}

void SdlAudioDevice::Close() {
    SDL_PauseAudioDevice(_device, 1);
    // After the lock no callback is running or will see the mixer.
    SDL_LockAudioDevice(_device);
    _mixer = nullptr;
    SDL_UnlockAudioDevice(_device);
}

std::string SdlAudioDevice::Name() const {
    return "SDL2";
}

void SdlAudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    // SDL does not clear the buffer, so silence has to be written.
    if (self->_mixer)
        self->_mixer->Mix(out, frames);
    else
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
}

}  // namespace Engine
