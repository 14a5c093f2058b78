#pragma once
// The controls of a result panel: the plain claim pays and leaves the window; a paid wheel claim
// leaves it too. Leaving hides the panel, builds the next location and closes the finish window.
// While the panel is up it owns the screen: the battle's HUD under it fades away and takes no
// taps, until the next level starts.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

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
    /// The battle's HUD, hidden while the panel is up (optional).
    Engine::Ref<Engine::GameObject> CoveredHud;
    /// Game seconds the HUD takes to fade away.
    static constexpr float HUD_FADE = 0.25f;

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
    void CoverHud();
    void UncoverHud();

    Engine::EventToken _wheelToken;
    Engine::EventToken _shownToken;
    Engine::EventToken _startedToken;
};

}  // namespace Korvane::Visual
