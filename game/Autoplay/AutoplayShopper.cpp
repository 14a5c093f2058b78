/*
 * Shops in the main menu by tapping its controls, one action per pause. Step takes the first thing
 * that applies: close a popup, buy a unit, upgrade, leave the shop. It keeps no plan: each call
 * looks at the scene again, so a purchase that needs several taps goes forward by one tap per
 * step. A tap only notes what it should bring about; Confirm checks that at the next step or when
 * the purchases are taken.
 */
#include "game/Autoplay/AutoplayShopper.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/Popups/NewWorldPopupController.h"
#include "game/Visual/Popups/UnitPopupController.h"
#include "game/Visual/Shop/ShopScreen.h"
#include "game/Visual/Shop/ShopUnitView.h"
#include "game/Visual/Shop/ShopUnitsLayout.h"
#include "game/Visual/Shop/ShopUnlockTaskView.h"
#include "game/Visual/Shop/UnitUpgradeWindow.h"

namespace Korvane::Autoplay {
namespace {

// Throws while the shopper is being built, so its other methods can use these pointers without
// testing them.
template <typename T>
T* RequireInScene(Engine::Scene& scene, const char* what) {
    T* found = scene.FindObjectOfType<T>(true);
    if (!found) throw Engine::SetupError(std::string("AutoplayShopper: the scene has no ") + what);
    return found;
}

bool IsForSale(const Core::UnitConfig& config) {
    return !config.Data().IsOpened &&
           config.UnlockRequirement().Requirement == Core::Requirements::Buy;
}

// The unlocked unit of `type` that opens a locked unit once its branch is finished, if any.
Core::UnitConfig* BranchToFinish(const Core::UnitsDataProvider& units, Core::UnitType type) {
    // What `Value` means depends on the requirement: for FinishBranch it is the id of the unit to
    // finish first, for Buy it is a price in crystals.
    for (const Core::UnitConfig* next : units.GetConfigsOfUnitType(type)) {
        const auto& need = next->UnlockRequirement();
        if (next->Data().IsOpened || need.Requirement != Core::Requirements::FinishBranch) continue;
        Core::UnitConfig& before = units.GetUnitById(static_cast<int>(need.Value));
        if (before.Data().IsOpened) return &before;
    }
    return nullptr;
}

}  // namespace

AutoplayShopper::AutoplayShopper(Engine::Scene& scene, TapControl tap)
    : _wallet(RequireInScene<Core::PlayerWallet>(scene, "PlayerWallet")),
      _units(RequireInScene<Core::UnitsDataProvider>(scene, "UnitsDataProvider")),
      _shop(RequireInScene<Visual::ShopScreen>(scene, "ShopScreen")),
      _popups(RequireInScene<Visual::UnitPopupController>(scene, "UnitPopupController")),
      _newWorld(RequireInScene<NewWorldPopupController>(scene, "NewWorldPopupController")),
      _windows(scene.FindObjectsOfType<Visual::UnitUpgradeWindow>(true)),
      _tap(std::move(tap)) {
    if (_windows.empty()) throw Engine::SetupError("AutoplayShopper: no upgrade windows");
}

// Leaves a pending purchase and the confirmed ones in place, so a tap from the previous stay in
// the menu is still checked.
void AutoplayShopper::Reset() {
    _nextStep = -1.0;
    _failures = 0;
}

std::vector<Purchase> AutoplayShopper::TakePurchases() {
    Confirm();
    return std::exchange(_purchases, {});
}

void AutoplayShopper::Confirm() {
    if (_selecting) {
        // A selection is judged by its effect: if the type's selected unit is another one by now,
        // the tap counts as a failure.
        if (&_units->GetSelectedUnitOfType(_selecting->Type()) != _selecting) ++_failures;
        _selecting = nullptr;
    }
    if (!_pending) return;
    const Pending& p = *_pending;
    // An upgrade noted at level 3 counts once the unit is at level 4 or more. The level reported
    // is read from the unit afterwards, which replaces the one stored with the tap.
    bool done = p.purchase.kind == "unlock" ? p.config->Data().IsOpened
                                            : p.config->Data().Level > p.levelBefore;
    if (done) {
        Purchase purchase = p.purchase;
        purchase.level = p.config->Data().Level;
        _purchases.push_back(purchase);
        _failures = 0;
    } else {
        ++_failures;
    }
    _pending.reset();
}

// Returns true while waiting or after acting, and false when nothing is left to do. After too many
// failures buying is skipped, but popups are still closed and the shop is still left, so the menu
// can be cleared.
bool AutoplayShopper::Step(double now) {
    if (_nextStep < 0.0) _nextStep = now + SHOP_PAUSE;  // the menu is still fading in
    if (now < _nextStep) return true;
    Confirm();
    // A purchase that keeps not happening (a control held by a tutorial, say) is not retried
    // forever: the level starts and the next stay in the menu tries again.
    bool acted =
        ClosePopups() || (_failures < MAX_FAILURES && (BuyUnit() || Upgrade())) || LeaveShop();
    if (acted) _nextStep = now + SHOP_PAUSE;
    return acted;
}

bool AutoplayShopper::ClosePopups() {
    if (Visual::UnitPopupView* popup = _popups->CurrentView(); popup && popup->IsActiveAndEnabled())
        return _tap(popup->gameObject().GetComponentInChildren<Engine::Button>());
    // Nothing is tapped, but true makes Step wait a pause instead of going on to buy behind the
    // coming popup.
    if (_popups->QueuedCount() > 0) return true;  // the next one shows in a frame
    if (_newWorld->newWorldPopup && _newWorld->newWorldPopup->IsShown())
        return _tap(_newWorld->continueButton.Get());
    return false;
}

bool AutoplayShopper::LeaveShop() {
    return _shop->IsOpen() && _tap(_shop->BackButton.Get());
}

Core::UnitConfig* AutoplayShopper::CheapestForSale(const Core::UnitsDataProvider& units) {
    Core::UnitConfig* cheapest = nullptr;
    // The strict comparison keeps the first of equal prices: with 30, 20 and 20 the second unit is
    // chosen.
    for (Core::UnitConfig* config : units.Configs())
        if (IsForSale(*config) &&
            (!cheapest || config->UnlockRequirement().Value < cheapest->UnlockRequirement().Value))
            cheapest = config;
    return cheapest;
}

bool AutoplayShopper::BuyUnit() {
    Core::UnitConfig* cheapest = CheapestForSale(*_units);
    // If the cheapest cannot be paid, no other unit for sale can.
    if (!cheapest || cheapest->UnlockRequirement().Value > _wallet->Balance(Core::Currencies::Hard))
        return false;
    if (!_shop->IsOpen()) return _tap(_shop->OpenButton.Get());
    Visual::ShopUnitView* card = CardOf(*cheapest);
    if (!card) return false;
    // Noted before the tap, so a tap that has no effect is found by Confirm and counted as a
    // failure.
    _pending =
        Pending{{"unlock", cheapest->Name(), 1, cheapest->UnlockRequirement().Value}, cheapest, 0};
    return _tap(card->UnlockTaskView.Get());
}

Visual::ShopUnitView* AutoplayShopper::CardOf(const Core::UnitConfig& config) const {
    // The cards exist once the shop has been opened.
    for (auto* layout : _shop->gameObject().GetComponentsInChildren<Visual::ShopUnitsLayout>())
        for (const auto& ref : layout->UnitViews())
            if (Visual::ShopUnitView* card = ref.Get(); card && card->Config() == &config)
                return card;
    return nullptr;
}

bool AutoplayShopper::Select(Core::UnitConfig& config) {
    if (!_shop->IsOpen()) return _tap(_shop->OpenButton.Get());
    Visual::ShopUnitView* card = CardOf(config);
    if (!card) return false;
    _selecting = &config;
    return _tap(card->Button.Get());
}

bool AutoplayShopper::Upgrade() {
    float money = _wallet->Balance(Core::Currencies::Soft);
    Visual::UnitUpgradeWindow* cheapest = nullptr;
    for (Visual::UnitUpgradeWindow* window : _windows)
        if (window->IsActiveAndEnabled() && window->Price() <= money &&
            (!cheapest || window->Price() < cheapest->Price()))
            cheapest = window;
    if (!cheapest) return false;
    // Levels bought for a type go to the unit that opens the next one, whichever is selected.
    Core::UnitConfig* branch = BranchToFinish(*_units, cheapest->Type);
    // Selecting first can take four steps: open the shop, tap the unit's card, leave the shop,
    // then tap the upgrade.
    if (branch && branch != &cheapest->SelectedConfig()) return Select(*branch);
    if (_shop->IsOpen()) return LeaveShop();  // the upgrade windows are on the menu below it
    Core::UnitConfig& config = cheapest->SelectedConfig();
    _pending =
        Pending{{"upgrade", config.Name(), 0, cheapest->Price()}, &config, config.Data().Level};
    return _tap(cheapest->UpgradeButton.Get());
}

}  // namespace Korvane::Autoplay
