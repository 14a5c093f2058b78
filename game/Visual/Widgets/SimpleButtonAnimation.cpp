#include "game/Visual/Widgets/SimpleButtonAnimation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace Korvane::Visual {

void SimpleButtonAnimation::Awake() {
    _button = GetComponent<Engine::Button>();
    if (!_button) return;
    _listener = _button->OnClick.AddListener([this] {
        // A squash already running ends at its rest scale first, so taps never shrink it.
        Engine::Tweens::Kill(gameObject(), true);
        Engine::Tweens::PunchScale(transform(), glm::vec3(-0.2f), 0.2f, 2, 1.0f);
    });
}

void SimpleButtonAnimation::OnDestroy() {
    if (_button) _button->OnClick.RemoveListener(_listener);
}

}  // namespace Korvane::Visual
