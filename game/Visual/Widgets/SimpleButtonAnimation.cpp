#include "game/Visual/Widgets/SimpleButtonAnimation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace Korvane::Visual {

void SimpleButtonAnimation::Awake() {
    _button = GetComponent<Engine::Button>();
    if (!_button) return;
    // On the button's own press hook: swapping the click's listeners keeps the squash.
    _listener = _button->OnPressed.Add([this] {
        // A squash already running ends at its rest scale first, so taps never shrink it.
        Engine::Tweens::Kill(gameObject(), true);
        Engine::Tweens::PunchScale(transform(), glm::vec3(-0.2f), 0.2f, 2, 1.0f);
    });
}

void SimpleButtonAnimation::OnDestroy() {
    if (_button) _button->OnPressed.Remove(_listener);
}

}  // namespace Korvane::Visual
