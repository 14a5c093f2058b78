/*
 * Builds a column's unit cards and keeps them up to date. Awake makes one card per config of the
 * column's type, using the column's own provider, so the column has to be wired first. While
 * enabled, the layout redraws all its cards on each catalogue update.
 */
#include "game/Visual/Shop/ShopUnitsLayout.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/Shop/ShopColumnView.h"
#include "game/Visual/Shop/ShopUnitView.h"

namespace Korvane::Visual {

void ShopUnitsLayout::Awake() {
    Visual::ShopColumnView* column = ShopColumnView.Get();
    if (!column || !column->DataProvider)
        throw Engine::SetupError("ShopUnitsLayout: its column or the column's provider is not set");
    if (!UnitViewTemplate || !Wallet)
        throw Engine::SetupError("ShopUnitsLayout: UnitViewTemplate or Wallet is not set");
    Core::UnitsDataProvider& provider = *column->DataProvider;
    for (Core::UnitConfig* config : provider.GetConfigsOfUnitType(column->Type)) {
        ShopUnitView& card = Engine::Instantiate(*UnitViewTemplate, &Owner());
        // Switched on explicitly, so a template kept inactive in the scene still gives visible
        // cards.
        card.Owner().SetActive(true);
        // The size is read before this card is appended, so it equals the card's index: the first
        // stays at the template's position, and with a spacing of -300 the third is moved by 2 *
        // -300 = -600.
        if (auto* rect = card.GetComponent<Engine::UiRect>())
            rect->SetAnchoredPosition(rect->AnchoredPosition() +
                                      Spacing * static_cast<float>(_unitViews.size()));
        // Has to happen before any Refresh, since UpdateView throws on a card without Init.
        card.Init(*config, provider, *Wallet);
        _unitViews.emplace_back(&card);
    }
}

void ShopUnitsLayout::OnEnable() {
    Core::UnitsDataProvider* provider =
        ShopColumnView ? ShopColumnView->DataProvider.Get() : nullptr;
    if (!provider) throw Engine::SetupError("ShopUnitsLayout: no catalogue provider");
    // Remembered so that OnDisable removes the token from the provider that issued it, even if the
    // column points to another one by then.
    _provider = provider;
    _updatedToken = provider->OnUpdated.Add([this] { Refresh(); });
    Refresh();
}

void ShopUnitsLayout::OnDisable() {
    if (auto* provider = _provider.Get()) provider->OnUpdated.Remove(_updatedToken);
    _updatedToken = {};
}

void ShopUnitsLayout::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(ShopColumnView);
    map.Remap(UnitViewTemplate);
    map.Remap(Wallet);
}

void ShopUnitsLayout::Refresh() {
    for (auto& card : _unitViews)
        if (ShopUnitView* view = card.Get()) view->UpdateView();
}

}  // namespace Korvane::Visual
