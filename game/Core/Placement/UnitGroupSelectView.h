#pragma once
// The unit-selection bar: one button per unit kind; the selection decides what a touch places.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Core/Placement/UnitSelectButtonView.h"

namespace Korvane::Core {

class PlayerUnitSpawner;
class UnitConfig;
class UnitSelectButtonView;
class UnitsDataProvider;

class UnitGroupSelectView : public Engine::Component {
public:
    Engine::Ref<Korvane::Core::UnitsDataProvider> UnitsDataProvider;
    /// Indexed by unit type: Barricade, Melee, Ranged.
    std::vector<Engine::Ref<UnitSelectButtonView>> Views;
    Engine::Ref<PlayerUnitSpawner> UnitSpawner;

    Engine::Event<UnitSelectButtonView&> OnSelected;

    /// Ignored while the view's component is disabled.
    void SelectView(UnitSelectButtonView& view);
    UnitConfig* SelectedUnit() const;
    UnitSelectButtonView* SelectedView() const { return _selected.Get(); }

protected:
    void OnEnable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    Engine::Ref<UnitSelectButtonView> _selected;
};

}  // namespace Korvane::Core
