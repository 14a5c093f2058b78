/*
 * Flips the stored sound setting, then picks the sprite by reading that setting back. Enabling the
 * component redraws too, so the picture catches up with changes made while it was disabled.
 */
#include "game/Audio/AudioSwitchView.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioSettings.h"

namespace Korvane::Audio {

void AudioSwitchView::Switch() {
    AudioSettings::SetIsSoundEnabled(!AudioSettings::IsSoundEnabled());
    Redraw();
}

void AudioSwitchView::Redraw() {
    Engine::Image* image = TargetImage.Get();
    if (!image)
        throw Engine::SetupError("[AudioSwitchView] " + Owner().Name() +
                                 ": TargetImage is not set");
    image->SetSprite(AudioSettings::IsSoundEnabled() ? SoundOn : SoundOff);
}

}  // namespace Korvane::Audio
