#pragma once
// The pointing hand of the tutorials: shown over a target, optionally following an anchor, with
// an endless click animation.

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/UiRect.h"

namespace Engine {
class UiRect;
}

namespace Korvane {
class TweenAnimation;
}

namespace Korvane::Visual {

class TutorialHand : public Engine::Component {
public:
    enum class Animations { None = 0, Click = 1 };
    static constexpr float CLICK_SCALE = 1.4f;
    /// Seconds of each half of a click.
    static constexpr float CLICK_HALF_DURATION = 0.5f;

    /// Scene setting: animates on its own from creation, relative to its own scale.
    bool isPlaneHand = false;

    /// Activates the hand, shows its panel animation and moves it onto `target` (its anchors, then
    /// its world position). The anchor is left as it is.
    void Show(Engine::UiRect& target);
    /// From now on the hand follows `target`'s anchored position every frame; null stops it.
    void SetAnchor(Engine::UiRect* target);
    /// Ends the running animation (completed) and starts `animation`; any other value than None
    /// or Click is an argument-out-of-range error.
    void SetAnimation(Animations animation);
    void Hide();

    Engine::UiRect* Anchor() const { return _anchor.Get(); }
    bool IsClicking() const { return _animationSequence.IsActive(); }

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    TweenAnimation& Tween() const;

    Engine::Ref<TweenAnimation> _tween;
    Engine::Ref<Engine::UiRect> _rect;
    Engine::Ref<Engine::UiRect> _anchor;
    Engine::Sequence _animationSequence;
};

}  // namespace Korvane::Visual
