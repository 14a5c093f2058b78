/*
 * Keeps the id of the one mixer voice this source started, with 0 for none, and steers that voice
 * through the current runtime's mixer.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// Leaves _voice at 0, so stopping the copy cannot silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), _clip(other._clip), _loop(other._loop), _volume(other._volume) {}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    // The voice took its volume when it started, so a later change must be passed on.
    if (_voice != 0 && Runtime::HasCurrent()) AudioMixer::Current().SetVolume(_voice, _volume);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!_clip) {
        Log::Warning("[AudioSource] " + Owner().Name() + ": no clip to play");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("[AudioSource] " + Owner().Name() +
                     ": cannot play while inactive or disabled");
        return;
    }
    // Must come before Play overwrites _voice, or the old voice could no longer be stopped from
    // here.
    Stop();
    _voice = AudioMixer::Current().Play(_clip, seconds, _loop, _volume);
}

void AudioSource::Stop() {
    if (_voice == 0) return;
    if (Runtime::HasCurrent())
        if (AudioMixer* mixer = Runtime::Current().FindService<AudioMixer>()) mixer->Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    if (_voice == 0 || !Runtime::HasCurrent()) return false;
    AudioMixer* mixer = Runtime::Current().FindService<AudioMixer>();
    return mixer && mixer->IsPlaying(_voice);
}

}  // namespace Engine
