#pragma once
// The sprites of the upgrade windows, the shop and the unit popups, drawn by code: progress pips
// and bar pieces, skin emblems, the selection check, the task icons and the shop card.

namespace Engine {
class SpriteAtlas;
}

namespace Korvane::Visual {

class ShopArt {
public:
    static constexpr const char* PIP_PASSED = "pip_passed";
    static constexpr const char* PIP_EMPTY = "pip_empty";
    static constexpr const char* BAR_PASSED = "bar_passed";
    static constexpr const char* BAR_EMPTY = "bar_empty";
    static constexpr const char* EMBLEM_REACHED = "emblem_reached";
    static constexpr const char* EMBLEM_LOCKED = "emblem_locked";
    static constexpr const char* ICON_CHECK = "icon_check";
    static constexpr const char* ICON_BRANCH = "icon_branch";
    static constexpr const char* ICON_BONUS = "icon_bonus";
    static constexpr const char* ICON_SHOP = "icon_shop";
    static constexpr const char* CARD = "shop_card";
    static constexpr const char* CARD_CHOSEN = "shop_card_chosen";

    /// Adds every sprite above to `atlas` (before it is packed).
    static void AddTo(Engine::SpriteAtlas& atlas);
};

}  // namespace Korvane::Visual
