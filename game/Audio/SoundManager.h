#pragma once
// The scene's sound player: the only way the game plays a sound.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Korvane::Audio {

class SoundManager : public Engine::Component {
public:
    /// Plays `clip` once (or looping) after `delay` seconds, if sound is on: a new audio source on
    /// the sound manager's object, removed `delay` + the clip's length later when not looping.
    /// Throws SetupError when no sound manager exists or the clip is missing.
    static void Play(const Engine::AudioClipPtr& clip, float delay, bool loop);
    /// One clip of `clips` picked uniformly at random, not looping; nothing for an empty list.
    static void PlayRandom(const std::vector<Engine::AudioClipPtr>& clips, float delay);

protected:
    void Awake() override { _instance = this; }

private:
    static Engine::Ref<SoundManager> _instance;
};

}  // namespace Korvane::Audio
