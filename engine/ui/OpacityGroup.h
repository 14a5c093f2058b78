#pragma once
// Opacity and interactability applied to a whole subtree of the interface.

#include "engine/scene/Component.h"

namespace Engine {

class OpacityGroup final : public Component {
public:
    /// 0 (invisible) to 1 (as authored); values outside are clamped.
    float Opacity() const { return _opacity; }
    void SetOpacity(float opacity);
    /// Buttons in the subtree take taps only while every enclosing group is interactable.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    /// Whether graphics in the subtree catch taps (and so hide what lies behind them).
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }

    /// Product of the opacities of the enabled groups on `object` and above it.
    static float EffectiveOpacity(const GameObject& object);
    /// False when an enabled group on `object` or above is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    /// False when an enabled group on `object` or above does not block raycasts.
    static bool AllowsRaycasts(const GameObject& object);

private:
    float _opacity = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace Engine
