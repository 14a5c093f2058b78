#pragma once
// The upgrade window of one unit type: type level, price of the next upgrade and the selected
// unit's skin progress; raises the selected unit by one level for money (or for free after a
// rewarded advertisement).
//
// Tutorial hooks, for the upgrade tutorial. On the windows that must stay idle call
// PrepareForTutorialInactive(). On the window to use call BackupListeners() then
// PrepareForTutorial(), add a click listener to TutorialButton() that calls TutorialUpgrade(),
// and listen to OnUpgradedInTutorial. The tutorial tap then raises the selected unit by two
// levels, plus the one of the scene-wired Upgrade(false) at the prepared price 0, without
// touching the wallet, and the tutorial's own listener is gone afterwards. The prepared price
// survives every refresh (catalogue or wallet change, re-enabling) until TutorialUpgrade() ends
// it; an idle window's preparation ends at its next refresh.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickEvent.h"
#include "game/Core/Units/UnitType.h"

namespace Engine {
class Button;
class Image;
class TextLabel;
}  // namespace Engine

namespace Korvane::Core {
class LevelDispatcher;
class PlayerWallet;
class UnitConfig;
class UnitsDataProvider;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class UnitLevelProgressView;

class UnitUpgradeWindow : public Engine::Component {
public:
    static constexpr const char* PLACEMENT = "ad_rewarded_upgrade_unit";

    Engine::Ref<Core::PlayerWallet> PlayerWallet;
    Engine::Ref<Core::UnitsDataProvider> DataProvider;
    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    /// Authored text is the format; "{0}" receives the type level.
    Engine::Ref<Engine::TextLabel> LevelBox;
    Engine::Ref<Engine::Button> UpgradeButton;
    /// Authored text is the format; "{0}" receives the abbreviated price.
    Engine::Ref<Engine::TextLabel> UpgradeCost;
    Engine::Ref<Engine::Image> Icon;
    Core::UnitType Type = Core::UnitType::Barricade;
    Engine::Ref<UnitLevelProgressView> LevelProgressView;
    /// The free-upgrade-for-an-advertisement control, shown or hidden.
    Engine::Ref<Engine::GameObject> RewardedButton;
    Engine::AudioClipPtr UpgradeSound;

    /// The upgrade control calls it with false: pays the price in money, or changes nothing.
    void Upgrade(bool forFree);
    /// The rewarded control: a free upgrade once the advertisement has been watched.
    void ShowRewarded();

    /// Price of the next upgrade of this type, in money, as last refreshed.
    float Price() const { return _price; }
    bool IsRewardedEnabled() const { return _enableRewarded; }
    /// The selected unit of this window's type, looked up afresh.
    Core::UnitConfig& SelectedConfig() const;

    // Tutorial hooks (see the top of this file).
    Engine::Button* TutorialButton() const { return UpgradeButton.Get(); }
    void PrepareForTutorial();
    void PrepareForTutorialInactive();
    void BackupListeners();
    void TutorialUpgrade();
    void RestoreListeners();
    bool IsPreparedForTutorial() const { return _isPreparedForTutorial; }
    Engine::Event<> OnUpgradedInTutorial;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Refresh();
    void SetRewardedShown(bool shown);
    void ApplyTutorialPrice();
    void PlayUpgradeSound();

    float _price = 0.0f;
    int _level = 0;
    bool _enableRewarded = true;
    bool _isPreparedForTutorial = false;
    std::string _levelCounterFormat;
    std::string _upgradeFormat;
    Engine::ClickEvent listeners;
    // The sources subscribed to, so that unsubscribing never misses one.
    Engine::Ref<Core::UnitsDataProvider> _subscribedProvider;
    Engine::Ref<Core::PlayerWallet> _subscribedWallet;
    Engine::Ref<Core::LevelDispatcher> _subscribedDispatcher;
    Engine::EventToken _updatedToken;
    Engine::EventToken _walletToken;
    Engine::EventToken _finishedToken;
};

}  // namespace Korvane::Visual
