#pragma once
// The popup that introduces a new kind of enemy, and the special-unit (ninja) button.

#include "engine/scene/GameObject.h"

namespace Korvane {
class TweenAnimation;
}

namespace Korvane::Core {
class LevelDispatcher;
class PlayerUnitSpawner;
}  // namespace Korvane::Core

namespace Korvane::Visual {
class EnemyPopupController;
}

namespace Korvane::Scenes::Panels {

Visual::EnemyPopupController& BuildEnemyIntroPanel(Engine::GameObject& canvas,
                                                   Core::LevelDispatcher& dispatcher);

/// The ninja button above the selection bar; returns its panel animation (tutorial mode hides it).
TweenAnimation& BuildSpecialUnitButton(Engine::GameObject& inGameMenu,
                                       Core::PlayerUnitSpawner& spawner,
                                       Core::LevelDispatcher& dispatcher);

}  // namespace Korvane::Scenes::Panels
