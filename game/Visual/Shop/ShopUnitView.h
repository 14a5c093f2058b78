#pragma once
// One card of the shop: a unit's icon, lock, selection mark, skin progress and unlock strip.
// Tapping the card selects the unit; tapping the strip of a unit for sale buys it.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Korvane {
class ShopUnlockTaskView;
}

namespace Korvane::Core {
class PlayerWallet;
class UnitConfig;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class UnitLevelProgressView;

class ShopUnitView : public Engine::Component {
public:
    Engine::Ref<UnitLevelProgressView> ProgressView;
    Engine::Ref<ShopUnlockTaskView> UnlockTaskView;
    Engine::Ref<Engine::Image> Lock;
    Engine::Ref<Engine::Image> Selected;
    Engine::Ref<Engine::Image> UnitIcon;
    Engine::Ref<Engine::Image> ChosenBG;
    /// The card's own control: interactable only while the unit is unlocked.
    Engine::Ref<Engine::Button> Button;
    Engine::AudioClipPtr UnlockSound;

    void Init(Core::UnitConfig& config, Core::UnitsDataProvider& dataProvider,
              Core::PlayerWallet& wallet);
    void UpdateView();
    /// Selects the unit if it is unlocked; a locked unit's card ignores it.
    void Select();
    /// Buys a unit for sale with crystals, then selects it; refused (nothing changes) without
    /// enough crystals or for a unit that is not for sale.
    void Unlock();

    Core::UnitConfig* Config() const { return _config; }

protected:
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    bool TryUnlock();

    Engine::Ref<Core::PlayerWallet> _wallet;
    Core::UnitConfig* _config = nullptr;
    Engine::Ref<Core::UnitsDataProvider> _dataProvider;
};

}  // namespace Korvane::Visual
