/*
 * Collects the animations under a panel in Awake() and starts them together. Show() activates the
 * panel and picks one of three ways to start each animation, while Hide() calls them all and
 * leaves deactivation to them. Both walk a copy of the list and skip references whose animation is
 * gone.
 */
#include "game/Animations/TweenAnimationsDispatcher.h"

#include "engine/scene/GameObject.h"
#include "game/Misc/DelayedAction.h"

namespace Korvane {

void TweenAnimationsDispatcher::Awake() {
    _animations.clear();
    for (TweenAnimation* animation : gameObject().GetComponentsInChildren<TweenAnimation>(true))
        if (!animation->DontIncludeInDispatcher) _animations.emplace_back(animation);
    // The panel's own animation always takes part, even when it asked to be left out (and so
    // appears twice when it did not).
    if (TweenAnimation* own = GetComponent<TweenAnimation>()) _animations.emplace_back(own);
}

void TweenAnimationsDispatcher::Show() {
    gameObject().SetActive(true);  // a first activation builds the list before we read it
    _isShown = true;
    // Showing an animation can run other components' code, and the copy keeps this loop valid if
    // that changes the list.
    std::vector<Engine::Ref<TweenAnimation>> animations = _animations;
    for (const auto& ref : animations) {
        TweenAnimation* animation = ref.Get();
        if (!animation || !animation->Enabled()) continue;
        // ShowOnEnable is tested before Delay because such an animation does its own waiting once
        // enabled; a routine here would add a second wait.
        if (animation->ShowOnEnable)
            animation->gameObject().SetActive(true);
        else if (animation->Delay > 0.0f)
            StartRoutine(ShowDelayed(ref, animation->Delay));
        else
            animation->Show();
    }
    // Animations with a delay may still be waiting at this point.
    OnShown.Raise();
}

Engine::Routine TweenAnimationsDispatcher::ShowDelayed(Engine::Ref<TweenAnimation> animation,
                                                       float delay) {
    co_await Engine::WaitForSeconds{delay};
    // The animation may have been destroyed during the wait.
    if (TweenAnimation* a = animation.Get()) a->Show();
}

void TweenAnimationsDispatcher::ShowAfterDelay(float delay) {
    Engine::Ref<TweenAnimationsDispatcher> self(this);
    // The callback can outlive the dispatcher, so it captures a Ref and not `this`.
    Misc::ExecuteAfterDelay(delay, [self] {
        if (TweenAnimationsDispatcher* dispatcher = self.Get()) dispatcher->Show();
    });
}

void TweenAnimationsDispatcher::Hide() {
    _isShown = false;
    std::vector<Engine::Ref<TweenAnimation>> animations = _animations;
    for (const auto& ref : animations)
        if (TweenAnimation* animation = ref.Get()) animation->Hide();
}

}  // namespace Korvane
