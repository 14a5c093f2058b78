#include "game/Visual/Shop/ShopUnitView.h"

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Catalogue/PurchaseRecord.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/Shop/ShopUnlockTaskView.h"
#include "game/Visual/Shop/UnitLevelProgressView.h"

namespace Korvane::Visual {
namespace {

void Show(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (auto* picture = image.Get()) picture->Owner().SetActive(shown);
}

}  // namespace

void ShopUnitView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(ProgressView);
    map.Remap(UnlockTaskView);
    map.Remap(Lock);
    map.Remap(Selected);
    map.Remap(UnitIcon);
    map.Remap(ChosenBG);
    map.Remap(Button);
}

void ShopUnitView::Init(Core::UnitConfig& config, Core::UnitsDataProvider& dataProvider,
                        Core::PlayerWallet& wallet) {
    _config = &config;
    _dataProvider = &dataProvider;
    _wallet = &wallet;
}

void ShopUnitView::UpdateView() {
    Core::UnitsDataProvider* provider = _dataProvider.Get();
    if (!_config || !provider) throw Engine::SetupError("ShopUnitView: UpdateView before Init");
    bool selected = &provider->GetSelectedUnitOfType(_config->Type()) == _config;
    bool unlocked = _config->Data().IsOpened;
    Show(Lock, !unlocked);
    if (auto* button = Button.Get()) button->SetInteractable(unlocked);
    Show(Selected, selected);
    Show(ChosenBG, selected);
    if (auto* icon = UnitIcon.Get()) icon->SetSprite(_config->CurrentIcon());
    if (auto* progress = ProgressView.Get()) progress->UpdateView(*_config);
    if (auto* task = UnlockTaskView.Get()) task->UpdateView(*_config);
}

void ShopUnitView::Select() {
    Core::UnitsDataProvider* provider = _dataProvider.Get();
    if (!_config || !provider || !_config->Data().IsOpened) return;
    provider->SelectUnit(*_config);
}

bool ShopUnitView::TryUnlock() {
    Core::PlayerWallet* wallet = _wallet.Get();
    Core::UnitsDataProvider* provider = _dataProvider.Get();
    if (!_config || !wallet || !provider) return false;
    const Core::UnlockRequirement& requirement = _config->UnlockRequirement();
    if (requirement.Requirement != Core::Requirements::Buy) return false;
    // The spend and the unlock are one purchase, kept whole across the two files.
    return Core::PurchaseRecord::TryUnlock(*wallet, *provider, *_config, requirement.Value);
}

void ShopUnitView::Unlock() {
    if (!TryUnlock()) return;
    Select();
    Audio::SoundManager::Play(UnlockSound, 0.0f, false);
}

}  // namespace Korvane::Visual
