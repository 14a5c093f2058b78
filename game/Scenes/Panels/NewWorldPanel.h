#pragma once
// The popup that opens a new world: its name, its picture and the continue control.

#include "engine/scene/GameObject.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Korvane {
class NewWorldPopupController;
}

namespace Korvane::Core {
class LevelLocationsConfig;
}

namespace Korvane::Scenes::Panels {

NewWorldPopupController& BuildNewWorldPopup(Engine::GameObject& canvas,
                                            Core::LevelLocationsConfig& locations);

}  // namespace Korvane::Scenes::Panels
