#pragma once
// A component that plays a clip on its object, once or looping, optionally after a delay.
//
// The sound stops when the component is disabled or destroyed (or its object deactivated).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioSource final : public Component {
public:
    AudioSource() = default;
    /// A copy has the same settings and is silent.
    AudioSource(const AudioSource& other);

    const AudioClipPtr& Clip() const { return _clip; }
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// 0..1.
    float Volume() const { return _volume; }
    void SetVolume(float volume);

    void Play() { PlayDelayed(0.0f); }
    /// Starts the clip after `seconds` of real time, replacing what this source was playing.
    /// A source without a clip, or not active and enabled, logs a warning and plays nothing.
    void PlayDelayed(float seconds);
    void Stop();
    /// Waiting for its delay or sounding.
    bool IsPlaying() const;

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    AudioClipPtr _clip;
    bool _loop = false;
    float _volume = 1.0f;
    AudioMixer::VoiceId _voice = 0;
};

}  // namespace Engine
