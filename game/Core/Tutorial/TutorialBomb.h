#pragma once
// The bomb tutorial: twelve seconds into level 7 it dims the screen, freezes the battle and points
// at the bomb button, whose popup then hands out one free bomb. When no bomb can fall in the
// level at that moment it does not start, and the next start of level 7 tries again.

#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class UiRect;
}  // namespace Engine

namespace Korvane {
class TweenAnimation;
}

namespace Korvane::Visual {
class TutorialHand;
}

namespace Korvane::Core {

class BombService;
class LevelDispatcher;

class TutorialBomb : public Engine::Component {
public:
    static constexpr const char* TUTORIAL_BOMB_FINISHED = "tutorial_bomb_finished";
    /// The level start that schedules it: six levels completed, so level number 7.
    static constexpr int LEVELS_COMPLETED_BEFORE = 6;
    /// Wall-clock seconds from that level start.
    static constexpr float START_DELAY = 12.0f;

    Engine::Ref<TweenAnimation> blackScreen;
    Engine::Ref<Engine::Button> activateBombButton;
    Engine::Ref<Visual::TutorialHand> handCursor;
    Engine::Ref<Engine::UiRect> handCursorPosition;
    Engine::Ref<BombService> bombService;
    Engine::Ref<LevelDispatcher> levelDispatcher;

    Engine::Event<> OnTutorialFinished;
    Engine::Event<> OnTutorialActivate;
    /// Raised when the tutorial starts (the autoplay reports it).
    Engine::Event<> OnTutorialStarted;

    /// The stored completion flag.
    bool IsPassed() const;
    /// Runs `action` on the main thread `delay` seconds of wall-clock time later; not cancellable.
    void ExecuteAfterDelay(float delay, std::function<void()> action);
    /// The popup opened for the free bomb was closed without it: dim the screen and point at
    /// the bomb button again.
    void PointAgain();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartTutorial();
    void FinishTutorial();
    void ShowGuidance();

    Engine::EventToken _startedToken;
    bool _running = false;  // started and no bomb has fallen since
    int _levelStarts = 0;   // which level start a scheduled start belongs to
};

}  // namespace Korvane::Core
