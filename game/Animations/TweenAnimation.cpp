/*
 * Holds what panel animations share: the choice between showing and hiding, the mirrored ease for
 * the way out, and the delayed show, while Show() and Hide() come from the derived classes.
 */
#include "game/Animations/TweenAnimation.h"

#include "engine/scene/GameObject.h"
#include "game/Misc/DelayedAction.h"

namespace Korvane {

using Engine::Ease;

TweenAnimation::TweenAnimation()
    : _oppositeEases{{Ease::InBack, Ease::OutBack},       {Ease::InBounce, Ease::OutBounce},
                     {Ease::InCirc, Ease::OutCirc},       {Ease::InCubic, Ease::OutCubic},
                     {Ease::InElastic, Ease::OutElastic}, {Ease::InExpo, Ease::OutExpo},
                     {Ease::InQuad, Ease::OutQuad},       {Ease::InQuart, Ease::OutQuart},
                     {Ease::InQuint, Ease::OutQuint}} {}

void TweenAnimation::Switch() {
    // An animation that deactivates its object only when its hide tween ends still counts as
    // active until then, so a second Switch() in that time hides again.
    if (Owner().ActiveSelf())
        Hide();
    else
        Show();
}

Ease TweenAnimation::GetOppositeEase(Ease ease) const {
    if (auto it = _oppositeEases.find(ease); it != _oppositeEases.end()) return it->second;
    // The map runs from In to Out, so an Out ease has to be found by value: OutQuad gives InQuad.
    for (const auto& [key, value] : _oppositeEases)
        if (value == ease) return key;
    return ease;
}

void TweenAnimation::ShowAfterRealDelay() {
    // A wall-clock wait that does not care whether the panel is still active; only a destroyed
    // animation is left alone.
    Engine::Ref<TweenAnimation> self(this);
    Misc::ExecuteAfterDelay(Delay, [self] {
        if (TweenAnimation* animation = self.Get()) animation->Show();
    });
}

}  // namespace Korvane
