#pragma once
// The panel dispatcher: shows or hides every panel animation of a panel at once.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "game/Animations/TweenAnimation.h"

namespace Korvane {

class TweenAnimationsDispatcher : public Engine::Component {
public:
    /// True from Show until Hide or until this component is disabled; follows the calls, not the
    /// tweens.
    bool IsShown() const { return _isShown; }
    /// Raised at the end of Show, once the animations have started.
    Engine::Event<> OnShown;

    /// Activates the panel and shows each enabled animation: by activation when it shows on
    /// enabling, after its Delay in game time when that is above 0, otherwise at once.
    void Show();
    /// Show after `delay` seconds of wall-clock time, whatever the time scale or the panel's state.
    void ShowAfterDelay(float delay);
    /// Hides every listed animation, disabled ones included; deactivates nothing itself.
    void Hide();

protected:
    void Awake() override;
    void OnDisable() override { _isShown = false; }
    void RemapReferences(const Engine::ReferenceMap& map) override {
        for (auto& animation : _animations)
            map.Remap(animation);
    }

private:
    Engine::Routine ShowDelayed(Engine::Ref<TweenAnimation> animation, float delay);

    bool _isShown = false;
    std::vector<Engine::Ref<TweenAnimation>> _animations;
};

}  // namespace Korvane
