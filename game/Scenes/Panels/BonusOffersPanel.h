#pragma once
// The bonus offers: the plane (a child of the camera, parked out of view) with its three offer
// panels, the plane's trigger is in each location; and the daily crystal gift popup.

#include "engine/scene/GameObject.h"

namespace Korvane::Scenes {
struct HudSystems;
}

namespace Korvane::Scenes::Panels {

void BuildBonusOffers(Engine::GameObject& canvas, const HudSystems& systems);

}  // namespace Korvane::Scenes::Panels
