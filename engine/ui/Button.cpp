/*
 * Lets a tap through only when the button's flag, its component state and the enclosing groups all
 * agree, then raises the matching events.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/OpacityGroup.h"

namespace Engine {

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && OpacityGroup::AllowsInteraction(Owner());
}

bool Button::Press() {
    if (!IsInteractable()) {
        if (IsActiveAndEnabled()) OnRefused.Raise();
        return false;
    }
    OnPressed.Raise();
    OnClick.Invoke();
    return true;
}

}  // namespace Engine
