/*
 * Keeps one button's look in step with the player's energy and the bar's selection. While enabled
 * it listens to both, and either event ends in Redraw, which works the sprites out afresh from the
 * current state.
 */
#include "game/Core/Placement/UnitSelectButtonView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Placement/UnitGroupSelectView.h"
#include "game/Core/Units/UnitConfig.h"

namespace Korvane::Core {

void UnitSelectButtonView::Awake() {
    // The authored text serves as the format and must be saved before Redraw replaces it: "x{0}"
    // with a cost of 5 becomes "x5", which has no placeholder left to fill.
    if (CostTextBox) _textFormat = CostTextBox->Text();
    _button = GetComponent<Engine::Button>();
}

Engine::Button* UnitSelectButtonView::Button() const {
    return _button.Get();
}

void UnitSelectButtonView::OnEnable() {
    if (!PlayerEnergy || !UnitGroupSelectView)
        throw Engine::SetupError("UnitSelectButtonView: not set up");
    _amountToken = PlayerEnergy->OnAmountUpdated.Add([this] { Redraw(); });
    _selectedToken = UnitGroupSelectView->OnSelected.Add([this](UnitSelectButtonView& view) {
        _isSelected = &view == this;
        Redraw();
    });
    // The bar may have chosen before this button listened.
    _isSelected = UnitGroupSelectView->SelectedView() == this;
    Redraw();
}

void UnitSelectButtonView::OnDisable() {
    if (auto* energy = PlayerEnergy.Get()) energy->OnAmountUpdated.Remove(_amountToken);
    if (auto* bar = UnitGroupSelectView.Get()) bar->OnSelected.Remove(_selectedToken);
}

void UnitSelectButtonView::Redraw() {
    // The button can be enabled before the bar calls Init; a later energy or selection event then
    // draws it.
    if (!_config) return;
    if (CostTextBox) CostTextBox->SetText(Engine::Format(_textFormat, _config->EnergyCost()));
    if (UnitIcon) UnitIcon->SetSprite(_config->CurrentIcon());
    // Energy equal to the cost is enough.
    bool affordable = PlayerEnergy && PlayerEnergy->Amount() >= _config->EnergyCost();
    // Lack of energy outranks selection: a selected button costing 5 shows Unavailable at energy 4
    // and returns to Selected at 5, because _isSelected is left untouched.
    const std::string& background = !affordable   ? Unavailable
                                    : _isSelected ? Selected
                                                  : UnselectedAvailable;
    const std::string& glow = !affordable ? RedGlow : _isSelected ? GreenGlow : WhiteGlow;
    if (Background) Background->SetSprite(background);
    if (Glow) Glow->SetSprite(glow);
}

void UnitSelectButtonView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(UnitGroupSelectView);
    map.Remap(CostTextBox);
    map.Remap(UnitIcon);
    map.Remap(Background);
    map.Remap(Glow);
}

}  // namespace Korvane::Core
