#pragma once
// Development builds only: a "DEV" control at the top of the screen that opens the cheat panel.

#include "engine/scene/GameObject.h"

namespace Korvane::Core {
class PlayerWallet;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Scenes::Panels {

/// Both the control and the panel carry DebugBuildObjectOnly.
void BuildCheatPanel(Engine::GameObject& canvas, Core::UnitsDataProvider& units,
                     Core::PlayerWallet& wallet);

}  // namespace Korvane::Scenes::Panels
