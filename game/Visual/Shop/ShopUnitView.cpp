/*
 * Binds one unit to a shop card: Init hands over the unit, the catalogue and the wallet, and
 * UpdateView redraws the lock, the selection marks, the icon and two child views from them.
 * UpdateView throws when called before Init, while Select and Unlock then quietly do nothing.
 * Unlock tries the purchase first, then either selects the unit and plays the sound or falls back
 * to a hint. The same hint also answers refused taps on the card's button.
 */
#include "game/Visual/Shop/ShopUnitView.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Catalogue/PurchaseRecord.h"
#include "game/Core/Catalogue/UnitsDataProvider.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Visual/Shop/ShopUnlockTaskView.h"
#include "game/Visual/Shop/UnitLevelProgressView.h"

namespace Korvane::Visual {
namespace {

// Switches the whole object that owns the image, not only the picture; an unset reference is
// skipped.
void Show(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (auto* picture = image.Get()) picture->Owner().SetActive(shown);
}

}  // namespace

void ShopUnitView::Awake() {
    // A tap on the card of a locked unit says what unlocks it.
    if (auto* button = Button.Get())
        _refusedToken = button->OnRefused.Add([this] {
            // Checked at tap time, because the handler is added in Awake whether or not Init has
            // run.
            if (_config && !_config->Data().IsOpened)
                ShowHint("To unlock:\n" + _config->UnlockRequirement().Description);
        });
}

void ShopUnitView::OnDestroy() {
    // The handler captures this, so it has to leave the button's event before the card is gone.
    if (auto* button = Button.Get()) button->OnRefused.Remove(_refusedToken);
}

// Builds the hint at the first call; later calls only change its text and restart its animation,
// so repeated taps share one object.
void ShopUnitView::ShowHint(const std::string& text) {
    if (!_hint) {
        // Over the card's own area, drawn last among its children: it covers no other card.
        Engine::GameObject& hint = gameObject().CreateChild("UnlockHint");
        Engine::UiRect& rect = hint.AddComponent<Engine::UiRect>();
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetSizeDelta({-12.0f, -12.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        auto& plate = hint.AddComponent<Engine::Image>("panel_rounded");
        plate.SetColor({0.05f, 0.06f, 0.1f, 0.92f});
        // Kept out of raycasts so that the plate does not catch taps meant for the card beneath.
        plate.SetRaycastTarget(false);
        hint.AddComponent<Engine::OpacityGroup>();
        Engine::GameObject& textObject = hint.CreateChild("Text");
        Engine::UiRect& textRect = textObject.AddComponent<Engine::UiRect>();
        textRect.SetAnchorMin({0.0f, 0.0f});
        textRect.SetAnchorMax({1.0f, 1.0f});
        textRect.SetSizeDelta({-24.0f, -16.0f});
        textRect.SetAnchoredPosition({0.0f, 0.0f});
        auto& label = textObject.AddComponent<Engine::TextLabel>("");
        label.SetFontSize(HINT_FONT_SIZE);
        label.SetWrapping(true);
        _hint = &hint;
        _hintText = &label;
    }
    Engine::GameObject& hint = *_hint;
    auto* group = hint.GetComponent<Engine::OpacityGroup>();
    _hintText->SetText(text);
    // The previous showing's delayed fade must go before the opacity is reset, or it would dim
    // this showing and its completion would hide the hint early.
    Engine::Tweens::Kill(*group);
    Engine::Tweens::Kill(hint);
    group->SetOpacity(1.0f);
    hint.SetActive(true);
    hint.transform().SetLocalScale(glm::vec3(0.9f));
    Engine::Tweens::Scale(hint.transform(), 1.0f, 0.15f).SetEase(Engine::Ease::OutBack);
    // The fade ends about 1.9 seconds from now (1.6 of delay plus 0.3), so the callback holds a
    // Ref and skips a hint destroyed in the meantime.
    Engine::Ref<Engine::GameObject> shown = &hint;
    Engine::Tweens::Fade(*group, 0.0f, 0.3f).SetDelay(HINT_SECONDS).OnComplete([shown] {
        if (auto* h = shown.Get()) h->SetActive(false);
    });
}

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
    // Kept as a plain pointer, so the unit has to outlive the card's use of it; the catalogue and
    // the wallet are held by Ref and checked at each use.
    _config = &config;
    _dataProvider = &dataProvider;
    _wallet = &wallet;
}

void ShopUnitView::UpdateView() {
    Core::UnitsDataProvider* provider = _dataProvider.Get();
    if (!_config || !provider) throw Engine::SetupError("ShopUnitView: UpdateView before Init");
    // Selection is compared by address: Init must be given the catalogue's own object, since an
    // equal copy would never show as selected.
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
    // Tests IsOpened itself, because the button's state is only as fresh as the last UpdateView.
    if (!_config || !provider || !_config->Data().IsOpened) return;
    provider->SelectUnit(*_config);
}

// Gives false before Init and for a unit with any requirement other than Buy; otherwise passes on
// the purchase's own answer.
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
    if (!TryUnlock()) {
        // The strip of a unit for sale was tapped without the crystals for it.
        if (_config && !_config->Data().IsOpened &&
            _config->UnlockRequirement().Requirement == Core::Requirements::Buy)
            ShowHint(std::string(NOT_ENOUGH_CRYSTALS) + "\n" +
                     _config->UnlockRequirement().Description);
        // A unit already opened, or one with another requirement, ends here with neither hint nor
        // sound.
        return;
    }
    // Has to follow the purchase, because Select ignores a unit that is not yet opened.
    Select();
    Audio::SoundManager::Play(UnlockSound, 0.0f, false);
}

}  // namespace Korvane::Visual
