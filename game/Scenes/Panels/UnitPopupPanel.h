#pragma once
// The unit popups: the popup template (the unit's name, three skin emblems with their locks and
// the bars between them, the continue control) and the controller that queues the popups. Built
// last of the screens, so a popup stands above every other panel.

#include "engine/scene/GameObject.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Korvane::Visual {
class UnitPopupController;
}

namespace Korvane::Scenes::Panels {

Visual::UnitPopupController& BuildUnitPopups(Engine::GameObject& canvas);

}  // namespace Korvane::Scenes::Panels
