#pragma once
// The one sound switch of the game, remembered in the preferences.

namespace Korvane::Audio {

class AudioSettings {
public:
    static constexpr const char* IS_SOUND_ENABLED_KEY = "IsSoundEnabled";

    /// On when the stored integer is above 0; a fresh install has sound on.
    static bool IsSoundEnabled();
    /// Stores 1 for on, 0 for off.
    static void SetIsSoundEnabled(bool enabled);
};

}  // namespace Korvane::Audio
