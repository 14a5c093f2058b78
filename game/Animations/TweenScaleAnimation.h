#pragma once
// A panel animation that grows its object from nothing or shrinks it away.

#include <glm/glm.hpp>

#include "game/Animations/TweenAnimation.h"

namespace Korvane {

class TweenScaleAnimation : public TweenAnimation {
public:
    /// Seconds.
    float Duration = 0.3f;
    Engine::Ease Ease = Engine::Ease::OutBack;

    /// Activates, sets the scale to zero and grows it back to the resting scale.
    void Show() override;
    /// Shrinks to zero with the opposite ease and then deactivates, even when already inactive.
    void Hide() override;

protected:
    void Awake() override { _initialScale = transform().LocalScale(); }
    void OnEnable() override;

private:
    glm::vec3 _initialScale{0.0f};
};

}  // namespace Korvane
