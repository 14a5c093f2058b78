/*
 * Fades a panel's opacity group and, when there is an offset, slides the panel between its resting
 * position and a displaced one. Awake() has to run first, as it records the resting position and
 * the group that the other methods use. Show() and Hide() only start tweens; their callbacks
 * finish the work by making the group interactable or deactivating the object. The count of hides
 * lets a fade-in's callback tell that it was overtaken.
 */
#include "game/Animations/TweenFadeOutAnimation.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Korvane {

void TweenFadeOutAnimation::Awake() {
    _initialPosition = transform().LocalPosition();
    _opacityGroup = GetComponent<Engine::OpacityGroup>();
}

// An offset of length 0.001 squares to 1e-6 and counts; one of 0.000001 squares to 1e-12 and does
// not.
bool TweenFadeOutAnimation::HasOffset() const {
    // Vector equality as the platform has it: squared distance below 1e-10.
    return glm::dot(Offset, Offset) >= 1e-10f;
}

Engine::OpacityGroup& TweenFadeOutAnimation::Group() const {
    Engine::OpacityGroup* group = _opacityGroup.Get();
    if (!group)
        throw Engine::SetupError("[TweenFadeOutAnimation] " + Owner().Name() +
                                 " has no OpacityGroup");
    return *group;
}

void TweenFadeOutAnimation::Show() {
    // Activation comes first because on a first show it runs Awake(), which sets the group and the
    // resting position used below.
    gameObject().SetActive(true);
    Engine::OpacityGroup& group = Group();
    if (HasOffset()) {
        transform().SetLocalPosition(_initialPosition + Offset);
        Engine::Tweens::LocalMove(transform(), _initialPosition, Duration).SetEase(Ease);
    }
    group.SetOpacity(0.0f);
    Engine::Ref<TweenFadeOutAnimation> self(this);
    // If the count is 2 here, a Hide() during the fade makes it 3, and the callback sees the
    // mismatch and returns.
    const unsigned hides = _hides;
    Engine::Tweens::Fade(group, 1.0f, Duration).SetEase(Ease).OnComplete([self, hides] {
        // A panel hidden before its fade-in ended stays closed to taps: a tap on its way out
        // would otherwise press its buttons a second time.
        TweenFadeOutAnimation* animation = self.Get();
        if (!animation || animation->_hides != hides) return;
        if (Engine::OpacityGroup* g = animation->_opacityGroup.Get()) g->SetInteractable(true);
    });
}

void TweenFadeOutAnimation::Hide() {
    if (!gameObject().ActiveSelf()) return;
    Engine::OpacityGroup& group = Group();
    Engine::Ease e = GetOppositeEase(Ease);
    // Raised before the new fade starts, so the callback of an earlier Show() already finds a
    // different count.
    ++_hides;
    group.SetInteractable(false);
    // The object may be destroyed before the tween ends, so the callback holds a Ref to it.
    Engine::Ref<Engine::GameObject> object(&gameObject());
    Engine::Tweens::Fade(group, 0.0f, Duration).SetEase(e).OnComplete([object] {
        if (Engine::GameObject* o = object.Get()) o->SetActive(false);
    });
    if (HasOffset())
        Engine::Tweens::LocalMove(transform(), _initialPosition + Offset, Duration).SetEase(e);
}

void TweenFadeOutAnimation::OnEnable() {
    if (!ShowOnEnable) return;
    // Puts the panel in its hidden state at once, so it does not appear at rest while the delay
    // runs.
    Group().SetOpacity(0.0f);
    transform().SetLocalPosition(_initialPosition + Offset);
    ShowAfterRealDelay();
}

}  // namespace Korvane
