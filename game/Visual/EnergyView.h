/*
 * Declares the energy display together with its timings, all in seconds except SHAKE_STRENGTH,
 * which is a distance. Energy is the one required reference; the label, bar, icon and hint may
 * each be left empty, and the matching part is then skipped.
 */
#pragma once
// The energy counter and bar, with a red flash and a hint when a placement lacks energy.

#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Image;
class TextLabel;
}  // namespace Engine

namespace Korvane {
class TweenAnimation;
}

namespace Korvane::Core {
class PlayerEnergy;
}

namespace Korvane::Visual {

class EnergyView : public Engine::Component {
public:
    static constexpr float BAR_DURATION = 0.5f;
    // Shortest time between two flashes; equal to FLASH_FADE, so the icon is about white again
    // before it can turn red.
    static constexpr float FLASH_COOLDOWN = 2.0f;
    static constexpr float FLASH_FADE = 2.0f;
    static constexpr float SHAKE_DURATION = 1.0f;
    static constexpr float SHAKE_STRENGTH = 10.0f;
    // Must stay longer than HINT_SHOWN, or an earlier hint's routine would hide a newer hint too
    // soon.
    static constexpr float HINT_COOLDOWN = 15.0f;
    static constexpr float HINT_SHOWN = 3.0f;

    Engine::Ref<Core::PlayerEnergy> Energy;
    Engine::Ref<Engine::TextLabel> TextBox;
    Engine::Ref<Engine::Image> Bar;
    Engine::Ref<Engine::Image> EnergyIcon;
    Engine::Ref<TweenAnimation> HintTween;

    // Seconds left; zero or below means the next refusal is shown.
    float AnimationCooldown() const { return _animationCooldown; }
    float HintCooldown() const { return _hintCooldown; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    void Redraw();
    void Flash();
    void Hint();
    Engine::Routine HideHintLater();

    std::string _textFormat;
    float _animationCooldown = 0.0f;
    float _hintCooldown = 0.0f;
    Engine::EventToken _updatedToken, _flashToken, _hintToken;
};

}  // namespace Korvane::Visual
