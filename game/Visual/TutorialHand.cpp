/*
 * Places a pointing hand on a UI target and pulses its scale for a click. Show positions it once;
 * while an anchor is set, Update overwrites the anchored position every frame, so the anchor wins
 * over Show. SetAnimation works independently of both, and Awake starts the click for a plane
 * hand.
 */
#include "game/Visual/TutorialHand.h"

#include "engine/core/Errors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "game/Animations/TweenAnimation.h"

namespace Korvane::Visual {

void TutorialHand::Awake() {
    _tween = GetComponent<TweenAnimation>();
    _rect = GetComponent<Engine::UiRect>();
    if (!_rect) throw Engine::SetupError("TutorialHand: no UiRect on the hand");
    if (isPlaneHand) SetAnimation(Animations::Click);
}

// Checked here rather than in Awake, so a hand without a panel animation fails only in Show or
// Hide.
TweenAnimation& TutorialHand::Tween() const {
    if (!_tween) throw Engine::SetupError("TutorialHand: no panel animation on the hand");
    return *_tween;
}

void TutorialHand::Show(Engine::UiRect& target) {
    gameObject().SetActive(true);
    Tween().Show();
    _rect->SetAnchorMax(target.AnchorMax());
    _rect->SetAnchorMin(target.AnchorMin());
    // Written last so that the anchor changes above cannot shift the final place.
    _rect->SetWorldPosition(target.WorldPosition());
}

void TutorialHand::SetAnchor(Engine::UiRect* target) {
    _anchor = target;
}

// The old animation ends even for None, which makes None the way to stop. A plane hand at scale
// 0.5 swells to 0.7 and returns, one second per click; other hands pulse between 1 and 1.4.
void TutorialHand::SetAnimation(Animations animation) {
    _animationSequence.Kill(true);
    Engine::Tweens::Kill(gameObject(), true);
    switch (animation) {
        case Animations::None:
            return;
        case Animations::Click: {
            glm::vec3 base = isPlaneHand ? transform().LocalScale() : glm::vec3(1.0f);
            _animationSequence = Engine::Tweens::CreateSequence();
            _animationSequence
                .Append(Engine::Tweens::Scale(transform(), base * CLICK_SCALE, CLICK_HALF_DURATION))
                .Append(Engine::Tweens::Scale(transform(), base, CLICK_HALF_DURATION));
            _animationSequence.SetLoops(-1);
            _animationSequence.SetTarget(&gameObject());
            return;
        }
    }
    throw Engine::ArgumentError("TutorialHand::SetAnimation: animation out of range");
}

void TutorialHand::Hide() {
    Tween().Hide();
}

void TutorialHand::Update() {
    if (Engine::UiRect* anchor = _anchor.Get())
        _rect->SetAnchoredPosition(anchor->AnchoredPosition());
}

void TutorialHand::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(_tween);
    map.Remap(_rect);
    map.Remap(_anchor);
}

}  // namespace Korvane::Visual
