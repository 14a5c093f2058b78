/*
 * Sweeps an arrow over a ring of multiplier slots and pays two rewards times the multiplier, once
 * an advertisement has been watched. Init arms a round, and Update turns the arrow, stores the
 * multiplier under it and writes the claim text. ClaimReward asks for the advertisement without
 * stopping the arrow, so Pay uses the multiplier stored last when the answer arrives. Awake must
 * run before Init, which overwrites the slot text that Awake keeps as the format.
 */
#include "game/Visual/SpinWheelView.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Misc/AbbrevationUtility.h"
#include "game/Misc/DecimalText.h"
#include "game/Services/Ads.h"
#include "game/Visual/AdPaidButton.h"

namespace Korvane::Visual {

void SpinWheelView::Awake() {
    if (Slots.empty() || !Slots[0].TextBox || !ArrowAnchor || !ClaimButtonText || !ClaimButton)
        throw Engine::SetupError("SpinWheelView: slots, arrow and claim button are needed");
    // Slot 0's authored text is the format for every slot's label.
    _slotFormat = Slots[0].TextBox->Text();
    _claimFormat = ClaimButtonText->Text();
}

void SpinWheelView::Init(float moneyReward, float crystalReward) {
    _money = moneyReward;
    _crystal = crystalReward;
    for (const SpinSlot& slot : Slots)
        if (auto* label = slot.TextBox.Get())
            label->SetText(
                Engine::Format(_slotFormat, Misc::DecimalText::Shortest(slot.Multiplier)));
    _isRotating = true;
    ++_round;
    _paid = false;
}

// Each slot owns an open sector around its centre. With 8 slots the step is 45 degrees, so slot 1
// lies between 22.5 and 67.5: -300 folds to 60 and gives 1, exactly 22.5 gives -1, and 340 is past
// 337.5 and gives 0.
int SpinWheelView::SlotAt(float degrees, int count) {
    // Also keeps the division below from dividing by zero.
    if (count <= 0) return -1;
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    const float step = 360.0f / static_cast<float>(count);
    if (angle > 360.0f - 0.5f * step) return 0;  // slot 0's sector wraps through zero
    for (int i = 0; i < count; ++i) {
        const float centre = static_cast<float>(i) * step;
        if (angle > centre - 0.5f * step && angle < centre + 0.5f * step) return i;
    }
    return -1;
}

float SpinWheelView::ArrowAngle() const {
    const glm::quat q = ArrowAnchor->GetTransform().LocalRotation();
    // For a turn purely about z, q.z and q.w are the sine and cosine of half the angle, hence the
    // doubling: at 90 degrees both are about 0.707, atan2 gives 45 degrees and the result is 90.
    float angle = glm::degrees(2.0f * std::atan2(q.z, q.w));
    angle = std::fmod(angle, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
}

void SpinWheelView::Update() {
    if (!_isRotating) return;
    // With no ad to pay it the wheel is only a picture: the arrow rests and the claim says why.
    const bool ready = AdPaidButton::IsReady(HasRewarded, PLACEMENT);
    AdPaidButton::Present(*ClaimButton, ready);
    if (!ready) {
        ClaimButtonText->SetText(AdPaidButton::NO_AD_TEXT);
        return;
    }
    Engine::Transform& arrow = ArrowAnchor->GetTransform();
    // A frame of 0.02 seconds turns the arrow by -5.4 degrees.
    const float turn = -ARROW_SPEED * Engine::Time::DeltaTime();
    arrow.SetLocalRotation(arrow.LocalRotation() *
                           glm::angleAxis(glm::radians(turn), glm::vec3(0, 0, 1)));

    const int under = SlotAt(ArrowAngle(), static_cast<int>(Slots.size()));
    for (int i = 0; i < static_cast<int>(Slots.size()); ++i) {
        Engine::TextLabel* label = Slots[i].TextBox.Get();
        if (!label) continue;
        // On a boundary no slot matches: every gradient goes out and _multiplier keeps the last
        // slot's value.
        if (i == under) {
            _multiplier = Slots[i].Multiplier;
            // The gradient still tells last frame's state here, so the punch plays only as the
            // arrow enters a slot; it must be read before it is set below.
            if (!label->GradientEnabled())
                Engine::Tweens::PunchScale(label->transform(), glm::vec3(0.1f), 0.2f, 1, 1.0f);
        }
        label->SetGradientEnabled(i == under);
    }

    using Misc::AbbrevationUtility;
    ClaimButtonText->SetText(
        Engine::Format(_claimFormat, AbbrevationUtility::AbbreviateNumber(_money * _multiplier),
                       AbbrevationUtility::AbbreviateNumber(_crystal * _multiplier)));
}

void SpinWheelView::ClaimReward() {
    if (!_isRotating) return;  // nothing armed: the wheel has already paid this round
    // The answer may come after the wheel is destroyed or armed again, so the callback carries a
    // Ref and the round it was asked in.
    Engine::Ref<SpinWheelView> self(this);
    const unsigned round = _round;
    auto onSuccess = [self, round](bool) {
        if (SpinWheelView* wheel = self.Get()) wheel->Pay(round);
    };
    if (ShowRewarded) {
        ShowRewarded(onSuccess, PLACEMENT);
    } else if (auto* ads = _3::Scripts::Services::Ads::Instance()) {
        ads->ShowRewarded(onSuccess, PLACEMENT);
    } else {
        Engine::Log::Warning("[SpinWheelView] no ads facade: the wheel's claim is not offered");
    }
}

void SpinWheelView::Pay(unsigned round) {
    // A claim made in round 1 but answered after Init has moved _round to 2 pays nothing, and
    // _paid stops a second answer within the same round.
    if (round != _round || _paid) return;
    _paid = true;
    _isRotating = false;  // the arrow stops where it is
    Core::PlayerWallet* wallet = PlayerWallet.Get();
    if (!wallet) throw Engine::SetupError("SpinWheelView: PlayerWallet is not set");
    wallet->Add(Core::Currencies::Soft, _multiplier * _money);
    wallet->Add(Core::Currencies::Hard, _multiplier * _crystal);
    // Raised last, so handlers find both rewards already added to the wallet.
    OnClaimed.Raise();
}

void SpinWheelView::RemapReferences(const Engine::ReferenceMap& map) {
    for (SpinSlot& slot : Slots)
        map.Remap(slot.TextBox);
    map.Remap(ArrowAnchor);
    map.Remap(ClaimButtonText);
    map.Remap(ClaimButton);
}

}  // namespace Korvane::Visual
