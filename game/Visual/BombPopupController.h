#pragma once
// The bomb popup: how the player gets a bomb (crystals, a rewarded advertisement, or free in the
// bomb tutorial), at most one per level; every unit stands still while it is open.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class TextLabel;
}  // namespace Engine

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Core {
class BombService;
class LevelDispatcher;
class TutorialBomb;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class BombPopupController : public Engine::Component {
public:
    Engine::Ref<Engine::Button> activateBombButton;
    Engine::Ref<Engine::Button> buyBombButton;
    Engine::Ref<Engine::Button> bombRewardedButton;
    Engine::Ref<Engine::Button> bombTutorialButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<TweenAnimationsDispatcher> bombPopUp;
    Engine::Ref<Engine::TextLabel> bombPriceText;
    /// The price with its crystal, hidden while the popup hands out the free tutorial bomb.
    Engine::Ref<Engine::GameObject> bombPriceRow;
    Engine::Ref<Core::BombService> bombService;
    Engine::Ref<Core::TutorialBomb> bombTutorial;
    Engine::Ref<Core::LevelDispatcher> levelDispatcher;

    void ShowBombPopUp(bool isTutorial);
    void HideBombPopUp();
    bool IsOpen() const;

protected:
    void Start() override { Initialize(); }
    void OnDestroy() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Initialize();
    void PrepareActivateButton();
    void GetBomb();

    Engine::EventToken _activateToken, _finishedToken, _spawnedToken, _startedToken;
    bool _tutorialForm = false;  // opened by the bomb tutorial for its free bomb
};

}  // namespace Korvane::Visual
