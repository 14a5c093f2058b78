/*
 * Draws the player's energy as text and a bar, and answers a refused placement with a flash and a
 * hint. OnEnable subscribes to the energy object and draws the current state; amount updates lead
 * to Redraw, and the too-low event leads to both Flash and Hint. Those two share the event but
 * keep separate cooldowns, which Update counts down.
 */
#include "game/Visual/EnergyView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Animations/TweenAnimation.h"
#include "game/Core/Energy/PlayerEnergy.h"

namespace Korvane::Visual {

void EnergyView::Awake() {
    // Saved before Redraw replaces the text; "{0}" receives the amount and "{1}" the maximum.
    if (TextBox) _textFormat = TextBox->Text();
}

void EnergyView::OnEnable() {
    if (!Energy) throw Engine::SetupError("EnergyView: no PlayerEnergy");
    _updatedToken = Energy->OnAmountUpdated.Add([this] { Redraw(); });
    _flashToken = Energy->OnAmountTooLow.Add([this] { Flash(); });
    _hintToken = Energy->OnAmountTooLow.Add([this] { Hint(); });
    // Catches up with changes made while the view was disabled.
    Redraw();
}

void EnergyView::OnDisable() {
    if (auto* energy = Energy.Get()) {
        energy->OnAmountUpdated.Remove(_updatedToken);
        energy->OnAmountTooLow.Remove(_flashToken);
        energy->OnAmountTooLow.Remove(_hintToken);
    }
    // The routine that hides the hint stops with this object (the menu closing within the hint's
    // seconds): hide it here, or it would greet the next level.
    if (auto* hint = HintTween.Get(); hint && hint->Owner().ActiveSelf())
        hint->Owner().SetActive(false);
}

void EnergyView::Update() {
    float dt = Engine::Time::DeltaTime();
    // The cooldowns run on below zero, which simply means ready. They stand still while the view
    // is disabled, as Update does not run then.
    _animationCooldown -= dt;
    _hintCooldown -= dt;
}

void EnergyView::Redraw() {
    int amount = Energy->Amount(), max = Energy->MaxAmount();
    if (auto* text = TextBox.Get()) text->SetText(Engine::Format(_textFormat, amount, max));
    // A pool with no maximum shows an empty bar rather than a division by zero.
    float ratio = max > 0 ? static_cast<float>(amount) / static_cast<float>(max) : 0.0f;
    if (auto* bar = Bar.Get()) Engine::Tweens::FillAmount(*bar, ratio, BAR_DURATION);
}

void EnergyView::Flash() {
    // With refusals at 0 s, 1 s and 2.5 s, the icon flashes at 0 s and 2.5 s, while the hint
    // appears only at 0 s.
    if (_animationCooldown > 0.0f) return;
    if (auto* icon = EnergyIcon.Get()) {
        // Red is set at once and then fades back to white.
        icon->SetColor({1, 0, 0, 1});
        Engine::Tweens::Color(*icon, {1, 1, 1, 1}, FLASH_FADE);
        Engine::Tweens::PunchPosition(icon->transform(), {-SHAKE_STRENGTH, 0, 0}, SHAKE_DURATION,
                                      10, 1.0f);
    }
    _animationCooldown = FLASH_COOLDOWN;
}

void EnergyView::Hint() {
    if (_hintCooldown > 0.0f) return;
    if (auto* hint = HintTween.Get()) {
        hint->Show();
        // HINT_SHOWN is shorter than HINT_COOLDOWN, so one hint's routine has finished its wait
        // before the next hint can start.
        StartRoutine(HideHintLater());
    }
    _hintCooldown = HINT_COOLDOWN;
}

Engine::Routine EnergyView::HideHintLater() {
    co_await Engine::WaitForSeconds{HINT_SHOWN};
    // Looked up again after the wait, as the hint may have been destroyed meanwhile.
    if (auto* hint = HintTween.Get()) hint->Hide();
}

void EnergyView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(TextBox);
    map.Remap(Bar);
    map.Remap(EnergyIcon);
    map.Remap(HintTween);
}

}  // namespace Korvane::Visual
