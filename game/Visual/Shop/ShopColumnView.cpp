/*
 * Keeps a shop column's type level label in step with the catalogue. Awake saves the authored
 * format, and while the column is enabled each OnUpdated event runs Refresh, which writes the
 * current level into that format.
 */
#include "game/Visual/Shop/ShopColumnView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"

namespace Korvane::Visual {

void ShopColumnView::Awake() {
    if (!TypeLevelBox) throw Engine::SetupError("ShopColumnView: TypeLevelBox is not set");
    // Has to be saved before the first Refresh, which replaces the placeholder with a number.
    _typeLevelFormat = TypeLevelBox->Text();
}

void ShopColumnView::OnEnable() {
    Core::UnitsDataProvider* provider = DataProvider.Get();
    if (!provider) throw Engine::SetupError("ShopColumnView: DataProvider is not set");
    _updatedToken = provider->OnUpdated.Add([this] { Refresh(); });
    // Updates raised while the column was disabled were not heard, so it catches up here.
    Refresh();
}

void ShopColumnView::OnDisable() {
    if (auto* provider = DataProvider.Get()) provider->OnUpdated.Remove(_updatedToken);
    _updatedToken = {};
}

void ShopColumnView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(DataProvider);
    map.Remap(TypeLevelBox);
}

void ShopColumnView::Refresh() {
    Core::UnitsDataProvider* provider = DataProvider.Get();
    Engine::TextLabel* label = TypeLevelBox.Get();
    if (!provider || !label) return;
    label->SetText(Engine::Format(_typeLevelFormat, provider->GetLevelOfUnitType(Type)));
}

}  // namespace Korvane::Visual
