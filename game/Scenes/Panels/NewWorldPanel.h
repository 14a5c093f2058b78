#pragma once
// The popup that opens a new world: its name, its picture and the continue control.

#include <vector>

#include "engine/scene/GameObject.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Korvane {
class NewWorldPopupController;
}

namespace Korvane::Core {
class LevelLocationsConfig;
}

namespace Korvane::Scenes::Panels {

/// `catalogues`: every location catalogue levels may be built from; the popup follows them all.
NewWorldPopupController& BuildNewWorldPopup(Engine::GameObject& canvas,
                                            std::vector<Core::LevelLocationsConfig*> catalogues);

}  // namespace Korvane::Scenes::Panels
