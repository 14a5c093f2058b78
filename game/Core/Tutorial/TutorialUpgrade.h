#pragma once
// The upgrade tutorial: at the first scene start after a lost level (and every start until it is
// done) it dims the menu, points at the Melee upgrade control and makes it upgrade once for free.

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

    /// Raised when the tutorial starts (the autoplay reports it).
    Engine::Event<> OnTutorialStarted;

    void FinishTutorial();
    /// Scheduled or running at this scene start and not finished yet.
    bool IsPending() const { return _pending; }
    /// Runs `action` on the main thread `delay` seconds of wall-clock time later; not cancellable.
    void ExecuteAfterDelay(float delay, std::function<void()> action);

protected:
    void Start() override;

private:
    void StartTutorial();

    bool _pending = false;
};

}  // namespace Korvane::Core
