#pragma once
// A control that raises its click event when tapped, while enabled and interactable.

#include "engine/scene/Component.h"
#include "engine/ui/ClickEvent.h"

namespace Engine {

class Button final : public Component {
public:
    Button() = default;
    /// A copy keeps the scene-wired listeners (they are part of the template) and drops run-time
    /// ones.
    Button(const Button& other) = default;

    /// The button's own flag; see IsInteractable for the effective state.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    /// Own flag, enabled, active in the hierarchy and every enclosing opacity group interactable.
    bool IsInteractable() const;

    /// What a tap does: raises OnClick when IsInteractable; returns whether it did.
    bool Press();

    ClickEvent OnClick;

protected:
    void RemapReferences(const ReferenceMap& map) override { OnClick.Remap(map); }

private:
    bool _interactable = true;
};

}  // namespace Engine
