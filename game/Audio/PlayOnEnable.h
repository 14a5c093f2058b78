#pragma once
// Plays a sound each time its object is shown (the component is enabled), after a delay.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Korvane::Audio {

class PlayOnEnable : public Engine::Component {
public:
    Engine::AudioClipPtr Sound;
    /// Seconds.
    float Delay = 0.0f;

protected:
    void OnEnable() override;
};

}  // namespace Korvane::Audio
