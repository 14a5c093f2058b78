#pragma once
// Where the progression screens join the battle interface: the menu's upgrade windows, level
// strip and shop, and the popups that announce unlocks, new looks and new worlds.

#include "engine/scene/GameObject.h"

namespace Korvane::Scenes {
struct HudSystems;
}

namespace Korvane::Scenes::Panels {

struct MainMenuPanel;

/// Fills the menu's free rows and builds the shop over `canvas`.
void BuildMenuScreens(const MainMenuPanel& menu, Engine::GameObject& canvas,
                      const HudSystems& systems);
/// The popups; call after every other screen, so they stand above them all.
void BuildProgressPopups(Engine::GameObject& canvas, const HudSystems& systems);

}  // namespace Korvane::Scenes::Panels
