/*
 * Shows a level's rewards in text labels and pays them into the wallet. Awake takes the labels'
 * initial texts as format templates, Init stores the amounts and fills the templates, and
 * ClaimReward credits the stored amounts, so they have to run in that order.
 */
#include "game/Visual/RewardScreenView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Misc/AbbrevationUtility.h"

namespace Korvane::Visual {

void RewardScreenView::Awake() {
    if (!MoneyTextBox || !ClaimButtonText)
        throw Engine::SetupError("RewardScreenView: MoneyTextBox and ClaimButtonText are needed");
    // Read before Init overwrites the labels; since the templates are kept, Init can run again
    // with new amounts.
    _moneyFormat = MoneyTextBox->Text();
    _claimFormat = ClaimButtonText->Text();
    if (CrystalTextBox) _crystalFormat = CrystalTextBox->Text();
}

void RewardScreenView::Init(float moneyReward, float crystalReward) {
    using Misc::AbbrevationUtility;
    _money = moneyReward;
    _crystals = crystalReward;
    std::string money = AbbrevationUtility::AbbreviateNumber(moneyReward);
    std::string crystals = AbbrevationUtility::AbbreviateNumber(crystalReward);
    // The amounts count up as the panel comes in; the claim's label says at once what it pays.
    auto writer = [](Engine::Ref<Engine::TextLabel> label, const std::string& format) {
        // Captures the reference and a copy of the format, so a count step that finds its label
        // destroyed simply writes nothing.
        return [label, format](float shown) {
            if (auto* text = label.Get())
                text->SetText(Engine::Format(format, AbbrevationUtility::AbbreviateNumber(shown)));
        };
    };
    auto count = [this](CountingNumber& shown, float amount, const auto& write) {
        // Writes the zero first, so the label does not show its raw template or an earlier amount.
        shown.Set(0.0f, write);
        shown.CountTo(this, amount, CountSeconds, write);
    };
    count(_shownMoney, moneyReward, writer(MoneyTextBox, _moneyFormat));
    if (CrystalTextBox)
        count(_shownCrystals, crystalReward, writer(CrystalTextBox, _crystalFormat));
    if (auto* label = ClaimButtonText.Get())
        label->SetText(Engine::Format(_claimFormat, money, crystals));
}

void RewardScreenView::ClaimReward() {
    Core::PlayerWallet* wallet = PlayerWallet.Get();
    if (!wallet) throw Engine::SetupError("RewardScreenView: PlayerWallet is not set");
    // Pays the stored amount, not the number on screen, so a claim made during the count-up still
    // credits everything.
    wallet->Add(Core::Currencies::Soft, _money);
    wallet->Add(Core::Currencies::Hard, _crystals);
}

void RewardScreenView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(MoneyTextBox);
    map.Remap(ClaimButtonText);
    map.Remap(CrystalTextBox);
}

}  // namespace Korvane::Visual
