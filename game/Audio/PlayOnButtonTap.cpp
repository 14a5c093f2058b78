#include "game/Audio/PlayOnButtonTap.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/Audio/SoundManager.h"

namespace Korvane::Audio {

void PlayOnButtonTap::Awake() {
    auto* button = GetComponent<Engine::Button>();
    if (!button) throw Engine::SetupError("[PlayOnButtonTap] " + Owner().Name() + " has no Button");
    Engine::Ref<PlayOnButtonTap> self(this);
    // On the button's own press hook: swapping the click's listeners keeps the sound.
    button->OnPressed.Add([self] {
        if (PlayOnButtonTap* p = self.Get()) SoundManager::Play(p->Sound, 0.0f, false);
    });
}

}  // namespace Korvane::Audio
