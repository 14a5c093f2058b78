#pragma once
// The upgrade tutorial: at the first scene start after a lost level (and every start until it is
// done) it dims the menu, points at the Melee upgrade control and makes it upgrade once for free.
// It guides only while the main menu is up: a level started before or during it puts the hand
// and the dimming aside until the menu comes back.

#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class UiRect;
}

namespace Korvane {
class TweenAnimation;
}

namespace Korvane::Visual {
class TutorialHand;
class UnitUpgradeWindow;
}  // namespace Korvane::Visual

namespace Korvane::Core {

class LevelDispatcher;

class TutorialUpgrade : public Engine::Component {
public:
    static constexpr const char* TUTORIAL_UPGRADE_FINISHED = "tutorial_upgrade_finished";
    static constexpr const char* LOSINGS_COUNT = "losings_count";
    /// Wall-clock seconds from the scene's start.
    static constexpr float START_DELAY = 2.0f;

    Engine::Ref<TweenAnimation> blackScreen;
    Engine::Ref<Visual::UnitUpgradeWindow> barricadePanel, meleeUpgradePanel, rangedPanel;
    Engine::Ref<Visual::TutorialHand> handCursor;
    Engine::Ref<Engine::UiRect> handCursorPosition;
    Engine::Ref<Engine::GameObject> tutorialObject;
    /// Tells a running level from the menu.
    Engine::Ref<LevelDispatcher> levelDispatcher;

    /// Raised when the tutorial starts (the autoplay reports it).
    Engine::Event<> OnTutorialStarted;

    void FinishTutorial();
    /// Scheduled or running at this scene start and not finished yet.
    bool IsPending() const { return _pending; }
    /// Runs `action` on the main thread `delay` seconds of wall-clock time later; not cancellable.
    void ExecuteAfterDelay(float delay, std::function<void()> action);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TryGuide();
    void StartTutorial();
    void ShowGuidance();
    void PutGuidanceAside();

    bool _pending = false;
    bool _due = false;       // the start delay has passed
    bool _started = false;   // the free upgrade is prepared and listened to
    bool _guiding = false;   // dimming and hand shown
    bool _inBattle = false;  // from a level start until its result window closes
    Engine::EventToken _startedToken, _closedToken;
};

}  // namespace Korvane::Core
