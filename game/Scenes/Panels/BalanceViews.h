#pragma once
// Balance pills: a currency's icon and its CurrencyView label, for every screen that pays or
// spends.

#include <string>

#include "engine/scene/GameObject.h"
#include "game/Core/Wallet/Currencies.h"
#include "game/Scenes/Panels/PanelBuilder.h"

namespace Korvane::Core {
class PlayerWallet;
}

namespace Korvane::Scenes::Panels {

inline constexpr glm::vec2 BALANCE_SIZE{400.0f, 110.0f};
/// Game seconds a pill takes to count to a new balance.
inline constexpr float BALANCE_COUNT_SECONDS = 0.6f;

/// One pill at `anchor` of `parent`, kept current by a CurrencyView.
Engine::GameObject& BalanceView(Engine::GameObject& parent, const std::string& name,
                                Core::PlayerWallet& wallet, Core::Currencies currency,
                                glm::vec2 anchor, glm::vec2 position);

/// Money in the top-left corner and crystals in the top-right corner of `parent`.
void BalanceRow(Engine::GameObject& parent, Core::PlayerWallet& wallet);

}  // namespace Korvane::Scenes::Panels
