/*
 * Builds currency pills, a plate with an icon and an amount, and places a pair of them in the top
 * corners of a screen. BalanceRow calls BalanceView once per currency; BalanceView gives the
 * amount label a CurrencyView that knows the wallet and the currency. The label starts with the
 * text "{0}", so the visible number depends on that component and not on this builder.
 */
#include "game/Scenes/Panels/BalanceViews.h"

#include "engine/ui/Image.h"
#include "game/Visual/CurrencyView.h"
#include "game/Visual/Looks/RewardArt.h"

namespace Korvane::Scenes::Panels {

Engine::GameObject& BalanceView(Engine::GameObject& parent, const std::string& name,
                                Core::PlayerWallet& wallet, Core::Currencies currency,
                                glm::vec2 anchor, glm::vec2 position) {
    Engine::GameObject& pill = Node(parent, name, anchor, position, BALANCE_SIZE);
    auto& plate = pill.AddComponent<Engine::Image>("panel_rounded");
    plate.SetColor({0.08f, 0.1f, 0.18f, 0.75f});
    plate.SetRaycastTarget(false);
    const bool crystals = currency == Core::Currencies::Hard;
    Picture(pill, "Icon", {-BALANCE_SIZE.x / 2 + 55, 0}, {96, 96},
            crystals ? Visual::RewardArt::ICON_CRYSTAL : Visual::RewardArt::ICON_COIN);
    TextStyle style = Text(
        64, crystals ? glm::vec4(0.85f, 0.75f, 1.0f, 1.0f) : glm::vec4(1.0f, 0.9f, 0.45f, 1.0f));
    // At 400 wide the label is centred at 45 and is 270 wide, so it runs from -90 to 180. That
    // clears the icon, whose right edge is at -97.
    Engine::TextLabel& amount =
        Label(pill, "Amount", {45, 0}, {BALANCE_SIZE.x - 130, BALANCE_SIZE.y - 10}, "{0}", style);
    auto& view = amount.Owner().AddComponent<Visual::CurrencyView>();
    view.PlayerWallet = &wallet;
    view.Currency = currency;
    view.CountSeconds = BALANCE_COUNT_SECONDS;
    return pill;
}

void BalanceRow(Engine::GameObject& parent, Core::PlayerWallet& wallet) {
    // Positions place the pill's centre: 400 / 2 + 30 = 230 leaves a margin of 30 to the side
    // edge.
    const float inset = BALANCE_SIZE.x / 2 + 30;
    BalanceView(parent, "Money", wallet, Core::Currencies::Soft, Anchor::TopLeft, {inset, -100});
    BalanceView(parent, "Crystals", wallet, Core::Currencies::Hard, Anchor::TopRight,
                {-inset, -100});
}

}  // namespace Korvane::Scenes::Panels
