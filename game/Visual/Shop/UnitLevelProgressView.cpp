/*
 * Shows how far a unit is towards its next skin. Awake makes the pips and saves the emblem
 * formats; UpdateView then derives everything from the unit's level. A call that arrives before
 * Awake is only remembered, and Awake replays it.
 */
#include "game/Visual/Shop/UnitLevelProgressView.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Core/Units/UnitConfig.h"

namespace Korvane::Visual {

void UnitLevelProgressView::Awake() {
    if (!ImageTemplate) throw Engine::SetupError("UnitLevelProgressView: ImageTemplate is not set");
    if (LeftEmbleme) _leftEmblemeFormat = LeftEmbleme->Text();
    if (RightEmbleme) _rightEmblemeFormat = RightEmbleme->Text();
    for (std::size_t i = 0; i < _images.size(); ++i) {
        Engine::Image& copy = Engine::Instantiate(*ImageTemplate, &Owner());
        copy.Owner().SetActive(true);
        // Subtracting 1 centres the three pips: indices 0, 1 and 2 are moved by -1, 0 and +1 times
        // the spacing.
        if (auto* rect = copy.GetComponent<Engine::UiRect>())
            rect->SetAnchoredPosition(rect->AnchoredPosition() +
                                      PipSpacing * (static_cast<float>(i) - 1.0f));
        _images[i] = &copy;
    }
    _isInitialized = true;
    if (_pending) UpdateView(*_pending);
}

void UnitLevelProgressView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(ImageTemplate);
    map.Remap(MaxBox);
    map.Remap(LeftEmbleme);
    map.Remap(RightEmbleme);
}

void UnitLevelProgressView::UpdateView(const Core::UnitConfig& config) {
    if (!_isInitialized) {
        // Only the latest request is kept, and as a pointer, so the config has to stay alive until
        // Awake uses it.
        _pending = &config;
        return;
    }
    _pending = nullptr;
    int level = config.Data().Level;
    int skin = config.GetSkinLevel();
    // Levels gained within the current skin. If a skin takes three levels, level 4 gives 4 % 3 = 1
    // passed pip, and level 3 gives 0, as a new skin starts with an empty row.
    int filled = level % Core::UnitConfig::LEVELS_PER_SKIN;
    bool complete = level >= Core::UnitConfig::MAX_LEVELS;
    for (int i = 0; i < PIP_COUNT; ++i) {
        Engine::Image* pip = _images[static_cast<std::size_t>(i)].Get();
        if (!pip) continue;
        const std::string& icon = i < filled ? PassedIcon : NotPassedIcon;
        pip->Owner().SetActive(!complete);
        // Only a pip whose icon changes is animated, so repeated refreshes at the same level do
        // not replay the pop.
        if (pip->Sprite() != icon) {
            pip->SetSprite(icon);
            Pop(*pip);
        }
    }
    if (auto* max = MaxBox.Get()) max->Owner().SetActive(complete);
    if (auto* left = LeftEmbleme.Get()) left->SetText(Engine::Format(_leftEmblemeFormat, skin));
    // The next skin number stops at the last skin, so the right emblem never names one beyond it.
    if (auto* right = RightEmbleme.Get())
        right->SetText(
            Engine::Format(_rightEmblemeFormat, std::min(skin + 1, Core::UnitConfig::MAX_SKINS)));
}

void UnitLevelProgressView::Pop(Engine::Image& pip) {
    Engine::Transform& transform = pip.Owner().GetTransform();
    // The tween grows from the current scale, so the pip has to be shrunk to nothing first.
    transform.SetLocalScale(glm::vec3(0.0f));
    Engine::Tweens::Scale(transform, 1.0f, POP_DURATION).SetEase(Engine::Ease::OutBack);
}

}  // namespace Korvane::Visual
