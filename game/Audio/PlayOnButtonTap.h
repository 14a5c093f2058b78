#pragma once
// Plays a sound on every tap of the button on its own object.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Korvane::Audio {

class PlayOnButtonTap : public Engine::Component {
public:
    Engine::AudioClipPtr Sound;

protected:
    /// Throws SetupError when the object has no button.
    void Awake() override;
};

}  // namespace Korvane::Audio
