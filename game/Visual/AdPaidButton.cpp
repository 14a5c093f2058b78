/*
 * Asks for ad readiness on every update and drives the button, its picture and the label from that
 * one answer. Awake has to run first, since it finds the button and keeps the label's authored
 * text. IsReady and Present are static and use no component state, so other controls can share
 * them.
 */
#include "game/Visual/AdPaidButton.h"

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Services/Ads.h"

namespace Korvane::Visual {

bool AdPaidButton::IsReady(const std::function<bool(std::string_view)>& hasRewarded,
                           std::string_view placement) {
    return hasRewarded ? hasRewarded(placement)
                       : _3::Scripts::Services::Ads::HasRewarded(placement);
}

void AdPaidButton::Present(Engine::Button& button, bool ready) {
    button.SetInteractable(ready);
    if (auto* image = button.GetComponent<Engine::Image>())
        image->SetColor(ready ? LIVE : UNAVAILABLE);
}

void AdPaidButton::Awake() {
    _button = GetComponent<Engine::Button>();
    if (!_button || Placement.empty())
        throw Engine::SetupError("AdPaidButton: " + Owner().Name() +
                                 " needs a Button on its object and a placement");
    // Read before the first Update, which may replace the label with NO_AD_TEXT and lose the
    // authored text.
    if (auto* label = Label.Get()) _liveText = label->Text();
}

void AdPaidButton::Update() {
    const bool ready = IsReady(HasRewarded, Placement);
    Present(*_button, ready);
    if (auto* label = Label.Get()) label->SetText(ready ? _liveText : NO_AD_TEXT);
}

void AdPaidButton::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Label);
}

}  // namespace Korvane::Visual
