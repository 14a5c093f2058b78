#pragma once
// The controls of a result panel: the plain claim pays and leaves the window; a paid wheel claim
// leaves it too. Leaving hides the panel, builds the next location and closes the finish window.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
}

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane::Visual {

class RewardScreenView;
class SpinWheelView;

class ResultWindow : public Engine::Component {
public:
    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    Engine::Ref<TweenAnimationsDispatcher> Panel;
    Engine::Ref<RewardScreenView> RewardScreen;
    Engine::Ref<SpinWheelView> WheelView;
    /// The plain claim's control.
    Engine::Ref<Engine::Button> ClaimButton;

    /// From the panel's show until the player leaves it.
    bool IsOpen() const;
    /// The plain claim's control: credits the rewards once and leaves the window.
    void Claim();
    /// Leaves the window (nothing when it is not open).
    void Close();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    Engine::EventToken _wheelToken;
};

}  // namespace Korvane::Visual
