/*
 * Scales a panel between zero and the resting scale recorded in Awake(), deactivating it only once
 * the shrinking tween completes.
 */
#include "game/Animations/TweenScaleAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Korvane {

void TweenScaleAnimation::Show() {
    // Must precede the zeroing: on a first show, activation runs Awake(), which would otherwise
    // record zero as the resting scale.
    gameObject().SetActive(true);
    transform().SetLocalScale(glm::vec3(0.0f));
    Engine::Tweens::Scale(transform(), _initialScale, Duration).SetEase(Ease);
}

void TweenScaleAnimation::Hide() {
    Engine::Ref<Engine::GameObject> object(&gameObject());
    Engine::Tweens::Scale(transform(), glm::vec3(0.0f), Duration)
        .SetEase(GetOppositeEase(Ease))
        .OnComplete([object] {
            if (Engine::GameObject* o = object.Get()) o->SetActive(false);
        });
}

void TweenScaleAnimation::OnEnable() {
    if (!ShowOnEnable) return;
    // Keeps the panel unseen until the delay ends and Show() runs.
    transform().SetLocalScale(glm::vec3(0.0f));
    ShowAfterRealDelay();
}

}  // namespace Korvane
