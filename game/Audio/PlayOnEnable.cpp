/*
 * Hands Sound and Delay to SoundManager on every enable, unlooped.
 */
#include "game/Audio/PlayOnEnable.h"

#include "game/Audio/SoundManager.h"

namespace Korvane::Audio {

void PlayOnEnable::OnEnable() {
    SoundManager::Play(Sound, Delay, false);
}

}  // namespace Korvane::Audio
