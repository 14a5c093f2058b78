#pragma once
// A panel animation: shows and hides its interface object with a tween.

#include <map>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Korvane {

class TweenAnimation : public Engine::Component {
public:
    TweenAnimation();

    /// The animation shows itself whenever its object becomes active; a panel dispatcher shows it
    /// by activating the object.
    bool ShowOnEnable = false;
    /// Panel dispatchers above this object leave it out.
    bool DontIncludeInDispatcher = false;
    /// Seconds to wait before showing.
    float Delay = 0.0f;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Hides when the object's own active flag is set, shows otherwise.
    void Switch();
    /// The in/out counterpart of `ease`, or `ease` itself when it has none.
    Engine::Ease GetOppositeEase(Engine::Ease ease) const;

protected:
    /// Runs Show after `Delay` seconds of wall-clock time (at once when under a millisecond).
    void ShowAfterRealDelay();

private:
    std::map<Engine::Ease, Engine::Ease> _oppositeEases;
};

}  // namespace Korvane
