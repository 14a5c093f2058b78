/*
 * Each click starts a routine that disables the button, waits, and enables it again.
 */
#include "game/Visual/Widgets/ButtonWithCooldown.h"

#include "engine/ui/Button.h"

namespace Korvane {

void ButtonWithCooldown::Awake() {
    _button = GetComponent<Engine::Button>();
    if (!_button) return;
    _listener = _button->OnClick.AddListener([this] { StartRoutine(Cooldown()); });
}

void ButtonWithCooldown::OnDestroy() {
    if (_button) _button->OnClick.RemoveListener(_listener);
}

Engine::Routine ButtonWithCooldown::Cooldown() {
    _button->SetInteractable(false);
    co_await Engine::WaitForSeconds{Duration};
    // Tested again because the button may have been destroyed during the wait.
    if (_button) _button->SetInteractable(true);
}

}  // namespace Korvane
