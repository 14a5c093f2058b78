#pragma once
// A panel animation that fades its object in or out and slides it from or to an offset.

#include <glm/glm.hpp>

#include "engine/scene/Ref.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Animations/TweenAnimation.h"

namespace Korvane {

class TweenFadeOutAnimation : public TweenAnimation {
public:
    /// Seconds.
    float Duration = 0.3f;
    /// Local displacement of the hidden position from the resting one.
    glm::vec3 Offset{0.0f};
    Engine::Ease Ease = Engine::Ease::OutQuad;

    /// Activates, slides in from the offset and fades in; interactable once the fade has ended,
    /// unless a Hide came first.
    /// Throws SetupError when the object has no opacity group.
    void Show() override;
    /// On an active object: non-interactable at once, fades out (then deactivates) and slides to
    /// the offset, with the opposite ease. Does nothing on an inactive object.
    void Hide() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override { map.Remap(_opacityGroup); }

private:
    bool HasOffset() const;
    Engine::OpacityGroup& Group() const;

    glm::vec3 _initialPosition{0.0f};
    Engine::Ref<Engine::OpacityGroup> _opacityGroup;
    unsigned _hides = 0;  // Hides so far: a fade-in overtaken by one leaves the group closed
};

}  // namespace Korvane
