/*
 * Shows a unit configuration handed over by the bar through Init. The button tracks whether it is
 * the selected one by listening to the bar, and chooses one background and one glow sprite from
 * that and the energy.
 */
#pragma once
// One button of the selection bar: the unit's icon and cost, coloured by selection and energy.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Image;
class TextLabel;
}  // namespace Engine

namespace Korvane::Core {

class PlayerEnergy;
class UnitConfig;
class UnitGroupSelectView;

class UnitSelectButtonView : public Engine::Component {
public:
    Engine::Ref<Korvane::Core::UnitGroupSelectView> UnitGroupSelectView;
    Engine::Ref<Korvane::Core::PlayerEnergy> PlayerEnergy;
    Engine::Ref<Engine::TextLabel> CostTextBox;
    Engine::Ref<Engine::Image> UnitIcon;
    Engine::Ref<Engine::Image> Background;
    std::string Selected, UnselectedAvailable, Unavailable;  // sprite names
    Engine::Ref<Engine::Image> Glow;
    // Glow sprite names for affordable but unselected, unaffordable, and affordable and selected.
    std::string WhiteGlow, RedGlow, GreenGlow;

    // Keeps only the address, so the config must outlive its use here. It does not redraw by
    // itself.
    void Init(UnitConfig& config) { _config = &config; }
    UnitConfig* Config() const { return _config; }
    Engine::Button* Button() const;
    bool IsSelected() const { return _isSelected; }
    // Uses only stored and current state, so repeated calls are harmless; without a config it does
    // nothing.
    void Redraw();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    UnitConfig* _config = nullptr;
    Engine::Ref<Engine::Button> _button;
    bool _isSelected = false;
    std::string _textFormat;
    Engine::EventToken _amountToken;
    Engine::EventToken _selectedToken;
};

}  // namespace Korvane::Core
