#pragma once
// A control that raises its click event when tapped, while enabled and interactable.
//
// OnPressed and OnRefused are the button's own feedback hooks (sound, squash, a hint): they sit
// beside OnClick, so code that takes back or swaps the click's listeners never silences them.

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

    /// What a tap does: when IsInteractable raises OnPressed, then OnClick, and returns true;
    /// otherwise raises OnRefused (if the button is active and enabled) and returns false.
    bool Press();

    ClickEvent OnClick;
    /// Every click, before OnClick's listeners. A copied button starts with none.
    Event<> OnPressed;
    /// A tap on the button while it is not interactable (a locked card, a spent control).
    Event<> OnRefused;

protected:
    void RemapReferences(const ReferenceMap& map) override { OnClick.Remap(map); }

private:
    bool _interactable = true;
};

}  // namespace Engine
