/*
 * Subscribes to the wallet while enabled and turns each change of its own currency into a count on
 * the label. Awake must come first, as it supplies the label and the format that Write fills.
 */
#include "game/Visual/CurrencyView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "game/Misc/AbbrevationUtility.h"

namespace Korvane::Visual {

void CurrencyView::Awake() {
    _textBox = GetComponent<Engine::TextLabel>();
    if (!_textBox) throw Engine::SetupError("CurrencyView needs a TextLabel on its own object");
    // Kept before the first Write, which replaces the "{0}" in the label with a number.
    _textFormat = _textBox->Text();
}

void CurrencyView::OnEnable() {
    Core::PlayerWallet* wallet = PlayerWallet.Get();
    if (!wallet) throw Engine::SetupError("CurrencyView: PlayerWallet is not set");
    _changedToken = wallet->OnChanged.Add([this](Core::Currencies changed) { Refresh(changed); });
    // Back in view (the menu after a claim), the pill counts on from what it showed last.
    const float balance = wallet->Currencies().at(Currency);
    // The first showing is set directly, since a count would run up from 0. Later ones resume:
    // last shown 100 and balance now 250 counts from 100 to 250, or jumps when CountSeconds is 0.
    if (_hasShown)
        _shown.CountTo(this, balance, CountSeconds, [this](float amount) { Write(amount); });
    else
        _shown.Set(balance, [this](float amount) { Write(amount); });
    _hasShown = true;
}

void CurrencyView::OnDisable() {
    if (Core::PlayerWallet* wallet = PlayerWallet.Get()) wallet->OnChanged.Remove(_changedToken);
    _changedToken = {};
}

void CurrencyView::Refresh(Core::Currencies changed) {
    if (changed != Currency) return;
    Core::PlayerWallet* wallet = PlayerWallet.Get();
    if (!wallet) return;
    _shown.CountTo(this, wallet->Currencies().at(Currency), CountSeconds,
                   [this](float amount) { Write(amount); });
}

void CurrencyView::Write(float amount) {
    if (Engine::TextLabel* label = _textBox.Get())
        label->SetText(
            Engine::Format(_textFormat, Misc::AbbrevationUtility::AbbreviateNumber(amount)));
}

}  // namespace Korvane::Visual
