/*
 * Plays sounds for static callers through the component that last ran Awake, which _instance
 * refers to. Each request gets its own audio source, so sounds can overlap without cutting each
 * other off.
 */
#include "game/Audio/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/Audio/AudioSettings.h"

namespace Korvane::Audio {

Engine::Ref<SoundManager> SoundManager::_instance;

void SoundManager::Play(const Engine::AudioClipPtr& clip, float delay, bool loop) {
    // Checked first, so with sound off a missing manager or clip raises no error.
    if (!AudioSettings::IsSoundEnabled()) return;
    SoundManager* manager = _instance.Get();
    if (!manager)
        throw Engine::SetupError(
            "[SoundManager] a sound was requested but the scene has no SoundManager");
    if (!clip) throw Engine::SetupError("[SoundManager] a sound was requested without a clip");
    auto& source = manager->gameObject().AddComponent<Engine::AudioSource>();
    source.SetClip(clip);
    source.SetLoop(loop);
    source.PlayDelayed(delay);
    // A looping source gets no scheduled removal, and Play returns no handle to it.
    if (!loop) Engine::Destroy(source, clip->Length() + delay);
}

void SoundManager::PlayRandom(const std::vector<Engine::AudioClipPtr>& clips, float delay) {
    if (clips.empty()) return;
    // Range must exclude its upper bound: three clips pass 0 and 3 for indices 0 to 2.
    Play(clips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))],
         delay, false);
}

}  // namespace Korvane::Audio
