/*
 * Fills the buttons with the chosen unit configurations, then selects the first. SelectView passes
 * the choice on to the spawner and tells the buttons through OnSelected.
 */
#include "game/Core/Placement/UnitGroupSelectView.h"

#include "engine/core/Errors.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Placement/PlayerUnitSpawner.h"
#include "game/Core/Placement/UnitSelectButtonView.h"
#include "game/Core/Units/UnitConfig.h"

namespace Korvane::Core {

void UnitGroupSelectView::OnEnable() {
    if (!UnitsDataProvider) throw Engine::SetupError("UnitGroupSelectView: no UnitsDataProvider");
    // The position in Views is cast straight to UnitType, so reordering the list would give
    // buttons the wrong units. Empty entries are skipped.
    for (std::size_t i = 0; i < Views.size(); ++i)
        if (UnitSelectButtonView* view = Views[i].Get())
            view->Init(UnitsDataProvider->GetSelectedUnitOfType(static_cast<UnitType>(i)));
    if (!Views.empty() && Views[0]) SelectView(*Views[0]);
}

void UnitGroupSelectView::SelectView(UnitSelectButtonView& view) {
    if (!view.Enabled()) return;
    _selected = &view;
    // Set before the event, so listeners find the spawner up to date. A view without a config
    // leaves the spawner's previous template in place.
    if (UnitSpawner && view.Config()) UnitSpawner->SelectedUnit = view.Config()->Template();
    OnSelected.Raise(view);
}

UnitConfig* UnitGroupSelectView::SelectedUnit() const {
    UnitSelectButtonView* view = _selected.Get();
    return view ? view->Config() : nullptr;
}

void UnitGroupSelectView::RemapReferences(const Engine::ReferenceMap& map) {
    for (auto& view : Views)
        map.Remap(view);
    map.Remap(UnitSpawner);
}

}  // namespace Korvane::Core
