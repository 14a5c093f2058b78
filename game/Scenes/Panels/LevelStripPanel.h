#pragma once
// The main menu's level strip: ten pips for the current block of ten levels between the
// pictures of its world and the next.

#include "engine/scene/GameObject.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane {
class LevelProgressView;
}

namespace Korvane::Scenes::Panels {

/// Fills `row` (the menu's 1000 x 180 progress row); the dispatcher's object carries the factory.
LevelProgressView& BuildLevelStrip(Engine::GameObject& row, Core::LevelDispatcher& dispatcher);

}  // namespace Korvane::Scenes::Panels
