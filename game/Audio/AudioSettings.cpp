#include "game/Audio/AudioSettings.h"

#include "engine/storage/KeyValueStore.h"

namespace Korvane::Audio {

bool AudioSettings::IsSoundEnabled() {
    // Every integer is a valid choice: a range check falling back to the default (on) would turn
    // a stored -1 into sound on.
    return Engine::KeyValueStore::Current().GetInt(IS_SOUND_ENABLED_KEY, 1) > 0;
}

void AudioSettings::SetIsSoundEnabled(bool enabled) {
    Engine::KeyValueStore::Current().SetInt(IS_SOUND_ENABLED_KEY, enabled ? 1 : 0);
}

}  // namespace Korvane::Audio
