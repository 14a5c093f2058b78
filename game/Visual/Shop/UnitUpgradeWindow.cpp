/*
 * Shows and sells the next upgrade for the selected unit of one type. Refresh is the hub: it
 * recomputes the level, the price, the button's state and the rewarded offer, and runs on start,
 * on enabling and on each catalogue or wallet event. Upgrade charges the price stored by the last
 * Refresh rather than computing it again. A watched advertisement disarms the rewarded offer, and
 * a finished or changed level arms it again. During the tutorial a flag makes each Refresh end
 * with a price of 0.
 */
#include "game/Visual/Shop/UnitUpgradeWindow.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Catalogue/PurchaseRecord.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Misc/AbbrevationUtility.h"
#include "game/Services/Ads.h"
#include "game/Visual/Shop/UnitLevelProgressView.h"

namespace Korvane::Visual {

using _3::Scripts::Services::Ads;

void UnitUpgradeWindow::Awake() {
    if (!LevelBox || !UpgradeCost || !UpgradeButton)
        throw Engine::SetupError("UnitUpgradeWindow: LevelBox, UpgradeCost or UpgradeButton unset");
    // The authored texts are formats and must be read before the first Refresh writes finished
    // text over them; read later, their "{0}" would be lost.
    _levelCounterFormat = LevelBox->Text();
    _upgradeFormat = UpgradeCost->Text();
}

void UnitUpgradeWindow::Start() {
    Refresh();
}

void UnitUpgradeWindow::OnEnable() {
    if (!PlayerWallet || !DataProvider || !LevelDispatcher)
        throw Engine::SetupError(
            "UnitUpgradeWindow: PlayerWallet, DataProvider or LevelDispatcher unset");
    _subscribedProvider = DataProvider;
    _subscribedWallet = PlayerWallet;
    _subscribedDispatcher = LevelDispatcher;
    _updatedToken = DataProvider->OnUpdated.Add([this] { Refresh(); });
    _walletToken = PlayerWallet->OnChanged.Add([this](Core::Currencies) { Refresh(); });
    // Only arms the offer; the control itself is shown or hidden at the next Refresh.
    _finishedToken = LevelDispatcher->OnLevelFinished.Add([this](bool) { _enableRewarded = true; });
    // Changes made while the window was disabled raised no Refresh here, so it catches up at once.
    Refresh();
}

void UnitUpgradeWindow::OnDisable() {
    if (auto* provider = _subscribedProvider.Get()) provider->OnUpdated.Remove(_updatedToken);
    if (auto* wallet = _subscribedWallet.Get()) wallet->OnChanged.Remove(_walletToken);
    if (auto* dispatcher = _subscribedDispatcher.Get())
        dispatcher->OnLevelFinished.Remove(_finishedToken);
    _updatedToken = _walletToken = _finishedToken = {};
}

// The _subscribed references are left out: they name the objects that issued the tokens, which
// OnDisable needs.
void UnitUpgradeWindow::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(PlayerWallet);
    map.Remap(DataProvider);
    map.Remap(LevelDispatcher);
    map.Remap(LevelBox);
    map.Remap(UpgradeButton);
    map.Remap(UpgradeCost);
    map.Remap(Icon);
    map.Remap(LevelProgressView);
    map.Remap(RewardedButton);
}

Core::UnitConfig& UnitUpgradeWindow::SelectedConfig() const {
    if (!DataProvider) throw Engine::SetupError("UnitUpgradeWindow: DataProvider unset");
    return DataProvider->GetSelectedUnitOfType(Type);
}

void UnitUpgradeWindow::Refresh() {
    if (!DataProvider || !PlayerWallet || !LevelDispatcher) return;
    // _level is the level on which the last rewarded upgrade was taken, 0 at first. After one on
    // level 4 the offer stays off while Level() is still 4 and returns at 5, unless a finished
    // level has armed it sooner.
    if (_level != LevelDispatcher->Level()) _enableRewarded = true;
    Core::UnitConfig& config = SelectedConfig();
    int typeLevel = DataProvider->GetLevelOfUnitType(config.Type());
    float balance = PlayerWallet->Balance(Core::Currencies::Soft);
    // The price is that of the level above the current one: at type level 7 it is GetPrice(8).
    _price = config.GetPrice(typeLevel + 1);
    if (auto* box = LevelBox.Get()) box->SetText(Engine::Format(_levelCounterFormat, typeLevel));
    if (auto* cost = UpgradeCost.Get())
        cost->SetText(
            Engine::Format(_upgradeFormat, Misc::AbbrevationUtility::AbbreviateNumber(_price)));
    if (auto* icon = Icon.Get()) icon->SetSprite(config.CurrentIcon());
    if (auto* button = UpgradeButton.Get()) button->SetInteractable(balance >= _price);
    if (auto* progress = LevelProgressView.Get()) progress->UpdateView(config);
    // The offer needs all three conditions. At a price of 100, a balance of 100 enables the paid
    // button and hides the offer; a balance of 99 disables the button and shows the offer if it is
    // armed and an advertisement is ready.
    SetRewardedShown(_enableRewarded && _price > balance && Ads::HasRewarded(PLACEMENT));
    // The tutorial's free upgrade outlives every refresh until it is taken: the real price
    // here would leave the pointed-at button dead, or charge for the "free" tap.
    if (_isPreparedForTutorial) ApplyTutorialPrice();
}

void UnitUpgradeWindow::SetRewardedShown(bool shown) {
    if (auto* rewarded = RewardedButton.Get()) rewarded->SetActive(shown);
}

void UnitUpgradeWindow::PlayUpgradeSound() {
    Audio::SoundManager::Play(UpgradeSound, 0.0f, false);
}

void UnitUpgradeWindow::Upgrade(bool forFree) {
    // During the tutorial the price is 0, so the scene-wired tap adds its level for nothing. A
    // paid upgrade is one purchase, kept whole across the two files.
    if (forFree)
        SelectedConfig().IncrementLevel();
    else if (!PlayerWallet || !DataProvider ||
             !Core::PurchaseRecord::TryUpgrade(*PlayerWallet, *DataProvider, SelectedConfig(),
                                               _price))
        return;
    // Reached on the free path and after an accepted purchase; a refused purchase has already
    // returned, so it makes no sound.
    PlayUpgradeSound();
}

void UnitUpgradeWindow::ShowRewarded() {
    Ads* ads = Ads::Instance();
    if (!ads) return;
    // The answer may come after the window is destroyed, so the callback holds a Ref and checks it
    // first.
    Engine::Ref<UnitUpgradeWindow> self = this;
    ads->ShowRewarded(
        [self](bool) {
            UnitUpgradeWindow* window = self.Get();
            if (!window) return;
            // The level is recorded and the offer disarmed before the upgrade, so that a Refresh
            // set off by the new level finds the offer already spent.
            window->_level = window->LevelDispatcher ? window->LevelDispatcher->Level() : 0;
            window->_enableRewarded = false;
            window->Upgrade(true);
        },
        PLACEMENT);
}

void UnitUpgradeWindow::PrepareForTutorialInactive() {
    SetRewardedShown(false);
    if (auto* button = UpgradeButton.Get()) button->SetInteractable(false);
}

void UnitUpgradeWindow::PrepareForTutorial() {
    _isPreparedForTutorial = true;
    // Applied now as well, so that the free price shows without waiting for the next Refresh.
    ApplyTutorialPrice();
}

void UnitUpgradeWindow::ApplyTutorialPrice() {
    // The stored price is zeroed along with the label, because Upgrade(false) charges _price. The
    // button is then enabled whatever the balance.
    _price = 0.0f;
    SetRewardedShown(false);
    if (auto* button = UpgradeButton.Get()) button->SetInteractable(true);
    if (auto* cost = UpgradeCost.Get())
        cost->SetText(
            Engine::Format(_upgradeFormat, Misc::AbbrevationUtility::AbbreviateNumber(0.0f)));
}

void UnitUpgradeWindow::BackupListeners() {
    Engine::Button* button = UpgradeButton.Get();
    if (!button) return;
    listeners = button->OnClick;
    button->OnClick.RemoveAllListeners();
}

void UnitUpgradeWindow::TutorialUpgrade() {
    Engine::Log::Info("tutorial upgrade");
    if (Engine::Button* button = UpgradeButton.Get()) listeners = button->OnClick;
    // Looked up once, so both levels go to the same unit even if the first increment leads to a
    // change of selection.
    Core::UnitConfig& config = SelectedConfig();
    config.IncrementLevel();
    config.IncrementLevel();
    // Must be cleared before Refresh, which would otherwise put the price of 0 back.
    _isPreparedForTutorial = false;
    Refresh();  // the real price again
    PlayUpgradeSound();
    // Raised after Refresh, so a handler that reads Price() or IsPreparedForTutorial() sees the
    // state after the tutorial.
    OnUpgradedInTutorial.Raise();
    RestoreListeners();
}

void UnitUpgradeWindow::RestoreListeners() {
    Engine::Button* button = UpgradeButton.Get();
    if (!button) return;
    button->OnClick.RemoveAllListeners();
    button->OnClick = listeners;
}

}  // namespace Korvane::Visual
