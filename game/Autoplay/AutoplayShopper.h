#pragma once
// The autoplay's shopping between levels, through the same taps a finger makes: it closes the
// popups that come up, buys units for crystals in the shop and upgrades units for money.
//
// Policy, one purchase per decision:
//   1. Close any open popup (unit unlocks and new looks, a new world).
//   2. If a unit for sale can be paid with the crystals held, open the shop, tap its strip (the
//      cheapest such unit first), and come back. A bought unit becomes its type's selection.
//   3. Otherwise upgrade the cheapest upgrade the money pays for (ties go to the type shown
//      first: Barricade, Melee, Ranged). Prices double with each level of a type, so this keeps
//      the three types close together. While an unlocked unit of that type opens a locked one
//      once its branch is finished (level 9), it is selected in the shop and upgraded first, so
//      every branch opens in turn; otherwise the selected unit (the newest) is upgraded.
//   4. When nothing is affordable, shopping is done and the level may start.
//
// In battle the guide drops a bomb when a level is about to be lost, but not while a unit for
// sale still needs the crystals (AutoplayGuide): units come before bombs.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace Korvane::Core {
class PlayerWallet;
class UnitConfig;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Visual {
class ShopScreen;
class ShopUnitView;
class UnitPopupController;
class UnitUpgradeWindow;
}  // namespace Korvane::Visual

namespace Korvane {
class NewWorldPopupController;
}

namespace Korvane::Autoplay {

struct Purchase {
    /// "upgrade" (money) or "unlock" (crystals).
    std::string kind;
    std::string unit;
    /// The unit's level after an upgrade; 1 for an unlock.
    int level = 0;
    float price = 0.0f;
};

class AutoplayShopper {
public:
    /// Game seconds between two taps, enough for a panel to finish showing.
    static constexpr float SHOP_PAUSE = 0.5f;
    /// Purchases in a row that did not happen before shopping stops for this stay in the menu.
    static constexpr int MAX_FAILURES = 3;

    /// The cheapest locked unit sold for crystals (the first of equal price); null when none
    /// is left.
    static Core::UnitConfig* CheapestForSale(const Core::UnitsDataProvider& units);

    using TapControl = std::function<bool(Engine::Object*)>;

    /// Finds the menus' screens in the scene; throws SetupError when one is missing.
    AutoplayShopper(Engine::Scene& scene, TapControl tap);

    /// Call each frame while the main menu is up; true while it is still busy (a tap was made or
    /// a panel is on its way), false once there is nothing left to do.
    bool Step(double now);
    /// A new stay in the menu: the next Step starts with a pause.
    void Reset();

    /// Purchases confirmed since the last call.
    std::vector<Purchase> TakePurchases();

private:
    struct Pending {
        Purchase purchase;
        Core::UnitConfig* config = nullptr;
        int levelBefore = 0;
    };

    bool ClosePopups();
    bool BuyUnit();
    bool Upgrade();
    bool Select(Core::UnitConfig& config);
    bool LeaveShop();
    Visual::ShopUnitView* CardOf(const Core::UnitConfig& config) const;
    void Confirm();

    Core::PlayerWallet* _wallet;
    Core::UnitsDataProvider* _units;
    Visual::ShopScreen* _shop;
    Visual::UnitPopupController* _popups;
    NewWorldPopupController* _newWorld;
    std::vector<Visual::UnitUpgradeWindow*> _windows;
    TapControl _tap;
    double _nextStep = -1.0;
    std::optional<Pending> _pending;
    Core::UnitConfig* _selecting = nullptr;  // a selection tapped and not yet seen
    int _failures = 0;
    std::vector<Purchase> _purchases;
};

}  // namespace Korvane::Autoplay
