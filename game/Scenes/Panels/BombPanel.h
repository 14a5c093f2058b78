#pragma once
// The bomb in the battle's interface: its button above the selection bar, the popup that hands
// out a bomb, and the bomb tutorial's overlay.

#include "engine/scene/GameObject.h"

namespace Korvane::Core {
class BombService;
class LevelDispatcher;
class TutorialBomb;
}  // namespace Korvane::Core

namespace Korvane::Visual {
class BombPopupController;
class TutorialHand;
}  // namespace Korvane::Visual

namespace Korvane::Scenes::Panels {

struct BombPanel {
    Visual::BombPopupController& popup;
    Core::TutorialBomb& tutorial;
};

BombPanel BuildBombPanel(Engine::GameObject& canvas, Engine::GameObject& inGameMenu,
                         Core::BombService& bombService, Core::LevelDispatcher& dispatcher,
                         Visual::TutorialHand& hand);

}  // namespace Korvane::Scenes::Panels
