/*
 * Places an offer panel beside a moving object on the screen and pays out its reward through a
 * rewarded ad. Each frame the panel is put at the object's projected position plus an offset, then
 * pushed back inside the safe area. GetValue is the one source of the amount: Show prints it into
 * the label, and the ad callback calls it again when paying. Awake has to run before Show, because
 * it saves the label's text as the format that Show fills in.
 */
#include "game/Visual/Offers/PlaneOfferView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Core/Energy/PlayerEnergy.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Rewards/RewardConfig.h"
#include "game/Core/Wallet/PlayerWallet.h"
#include "game/Misc/AbbrevationUtility.h"
#include "game/Services/Ads.h"

namespace Korvane::Visual {

void PlaneOfferView::Awake() {
    // Show overwrites the label, so the pattern is kept here; a later Show formats the pattern
    // again rather than an already filled text.
    if (TextBox) _format = TextBox->Text();
}

void PlaneOfferView::Update() {
    Engine::Camera* camera = Engine::Camera::Main();
    auto* rect = GetComponent<Engine::UiRect>();
    if (!camera || !Plane || !rect) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(Plane->transform().Position());
    // Offset is given for a screen 1200 pixels wide: at 1080 the scale is 0.9, so an offset of 100
    // becomes 90 pixels.
    const float scale = Engine::Camera::ScreenSize().x / 1200.0f;
    transform().SetPosition({screen.x + Offset.x * scale, screen.y + Offset.y * scale, 0.0f});
    // Must follow SetPosition, since it measures the corners of the rectangle where it now stands.
    KeepOnScreen(*rect);
}

void PlaneOfferView::KeepOnScreen(Engine::UiRect& rect) {
    // Whole on the screen and clear of its notches and bars, wherever the plane flies.
    const auto corners = rect.WorldCorners();
    // Both bounds start from a real corner; starting from zero would stretch the box to the
    // screen's origin.
    glm::vec2 low(corners[0].x, corners[0].y), high = low;
    for (const glm::vec3& corner : corners) {
        low = glm::min(low, glm::vec2(corner.x, corner.y));
        high = glm::max(high, glm::vec2(corner.x, corner.y));
    }
    const Engine::UiInsets& insets = Engine::UiSystem::Current().SafeAreaInsets();
    const glm::vec2 screen = Engine::Camera::ScreenSize();
    const glm::vec2 safeLow(insets.left, insets.bottom);
    const glm::vec2 safeHigh(screen.x - insets.right, screen.y - insets.top);
    glm::vec2 shift(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // At most one side is corrected per axis, the low one first: a left edge at -30 with no
        // inset shifts the panel by +30. A panel larger than the safe area is therefore aligned to
        // its low edge.
        if (low[axis] < safeLow[axis])
            shift[axis] = safeLow[axis] - low[axis];
        else if (high[axis] > safeHigh[axis])
            shift[axis] = safeHigh[axis] - high[axis];
    }
    transform().SetPosition(transform().Position() + glm::vec3(shift, 0.0f));
}

float PlaneOfferView::GetValue() const {
    switch (Type) {
        case Types::Soft:
            if (!RewardConfig || !LevelDispatcher)
                throw Engine::SetupError("PlaneOfferView: no reward configuration");
            // Five times the win reward of the level after the completed ones: with 12 completed,
            // level 13 is asked for.
            return RewardConfig->GetWinReward(Core::Currencies::Soft,
                                              LevelDispatcher->TotalLevelsCompleted() + 1) *
                   5.0f;
        case Types::Hard:
            return 20.0f;
        case Types::Energy:
            if (!Energy) throw Engine::SetupError("PlaneOfferView: no PlayerEnergy");
            return static_cast<float>(Energy->MaxAmount());
    }
    throw Engine::ArgumentError("PlaneOfferView: unknown offer type " +
                                std::to_string(static_cast<int>(Type)));
}

void PlaneOfferView::Show() {
    if (TweenDispatcher) TweenDispatcher->Show();
    if (TextBox)
        TextBox->SetText(
            Engine::Format(_format, Misc::AbbrevationUtility::AbbreviateNumber(GetValue())));
}

void PlaneOfferView::Claim() {
    auto* ads = _3::Scripts::Services::Ads::Instance();
    if (!ads) return;
    // The ad ends later, when this view may be gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    Engine::Ref<PlaneOfferView> self = this;
    ads->ShowRewarded(
        [self](bool) {
            // Paid once the ad has been watched, whatever the flag says.
            if (!self) return;
            const float value = self->GetValue();
            switch (self->Type) {
                case Types::Soft:
                    if (self->Wallet) self->Wallet->Add(Core::Currencies::Soft, value);
                    break;
                case Types::Hard:
                    if (self->Wallet) self->Wallet->Add(Core::Currencies::Hard, value);
                    break;
                case Types::Energy:
                    if (self->Energy) self->Energy->Increase(static_cast<int>(value));
                    break;
            }
            if (self->TweenDispatcher) self->TweenDispatcher->Hide();
        },
        _3::Scripts::Services::Ads::PLACEMENT_REWARDED_PLANE_OFFER);
}

void PlaneOfferView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(LevelDispatcher);
    map.Remap(Plane);
    map.Remap(TweenDispatcher);
    map.Remap(TextBox);
    map.Remap(Wallet);
    map.Remap(Energy);
}

}  // namespace Korvane::Visual
