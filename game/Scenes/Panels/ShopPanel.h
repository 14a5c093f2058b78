#pragma once
// The shop: one column per unit type with its type level and a card per unit (picture, lock,
// selection, skin progress and the unlock or bonus strip), the balances, and the back control.
// The menu's shop control opens it.

#include "engine/scene/GameObject.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Engine {
class Camera;
}

namespace Korvane::Core {
class PlayerWallet;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Visual {
class ShopScreen;
}

namespace Korvane::Scenes::Panels {

/// Builds the hidden shop over `canvas` and its opening control in `menuCorner` (the menu's
/// 200 x 200 shop corner). `camera` draws none of the world while the shop fully covers it.
Visual::ShopScreen& BuildShop(Engine::GameObject& canvas, Engine::GameObject& menuCorner,
                              Core::PlayerWallet& wallet, Core::UnitsDataProvider& units,
                              Engine::Camera& camera);

}  // namespace Korvane::Scenes::Panels
