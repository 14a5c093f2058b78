#pragma once
// One card of the shop: a unit's icon, lock, selection mark, skin progress and unlock strip.
// Tapping the card selects the unit; tapping the strip of a unit for sale buys it. A tap that
// cannot do either (a locked card, too few crystals) is answered by a hint over the card saying
// what unlocks the unit.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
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
    /// Game seconds the unlock hint stays before it fades.
    static constexpr float HINT_SECONDS = 1.6f;
    /// Canvas units: 12 CSS pixels on a phone 360 wide.
    static constexpr float HINT_FONT_SIZE = 38.0f;
    static constexpr const char* NOT_ENOUGH_CRYSTALS = "Not enough crystals";

    void Init(Core::UnitConfig& config, Core::UnitsDataProvider& dataProvider,
              Core::PlayerWallet& wallet);
    void UpdateView();
    /// Selects the unit if it is unlocked; a locked unit's card ignores it.
    void Select();
    /// Buys a unit for sale with crystals, then selects it; refused (nothing changes) without
    /// enough crystals or for a unit that is not for sale.
    void Unlock();

    Core::UnitConfig* Config() const { return _config; }
    /// The hint over the card, made at its first showing (null before).
    Engine::GameObject* UnlockHint() const { return _hint.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    bool TryUnlock();
    void ShowHint(const std::string& text);

    Engine::Ref<Core::PlayerWallet> _wallet;
    Core::UnitConfig* _config = nullptr;
    Engine::Ref<Core::UnitsDataProvider> _dataProvider;
    Engine::Ref<Engine::GameObject> _hint;
    Engine::Ref<Engine::TextLabel> _hintText;
    Engine::EventToken _refusedToken;
};

}  // namespace Korvane::Visual
