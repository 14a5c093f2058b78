/*
 * Keeps a text label in step with one wallet balance. Awake saves the label's text as a format,
 * OnEnable subscribes and draws once, and each wallet change then goes through Refresh until
 * OnDisable unsubscribes.
 */
#include "game/Visual/CurrencyView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "game/Misc/AbbrevationUtility.h"

namespace Korvane::Visual {

void CurrencyView::Awake() {
    _textBox = GetComponent<Engine::TextLabel>();
    if (!_textBox) throw Engine::SetupError("CurrencyView needs a TextLabel on its own object");
    // Must be read before the first Refresh, which overwrites the label and its "{0}".
    _textFormat = _textBox->Text();
}

void CurrencyView::OnEnable() {
    Core::PlayerWallet* wallet = PlayerWallet.Get();
    if (!wallet) throw Engine::SetupError("CurrencyView: PlayerWallet is not set");
    _changedToken = wallet->OnChanged.Add([this](Core::Currencies changed) { Refresh(changed); });
    // Changes made while the view was disabled raised no call here, so the balance is drawn
    // afresh.
    Refresh(Currency);
}

void CurrencyView::OnDisable() {
    if (Core::PlayerWallet* wallet = PlayerWallet.Get()) wallet->OnChanged.Remove(_changedToken);
    _changedToken = {};
}

void CurrencyView::Refresh(Core::Currencies changed) {
    // The wallet announces changes of every currency; the others are skipped.
    if (changed != Currency) return;
    Engine::TextLabel* label = _textBox.Get();
    Core::PlayerWallet* wallet = PlayerWallet.Get();
    if (!label || !wallet) return;
    label->SetText(Engine::Format(_textFormat, Misc::AbbrevationUtility::AbbreviateNumber(
                                                   wallet->Currencies().at(Currency))));
}

}  // namespace Korvane::Visual
