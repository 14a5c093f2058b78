/*
 * Puts one of two sprites on each listed image, first on enable from the last flag seen, then only
 * on frames where the button's own flag differs from it.
 */
#include "game/Visual/Widgets/CompoundButtonImages.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Korvane::Visual {

void CompoundButtonImages::OnEnable() {
    Apply();
}

void CompoundButtonImages::Update() {
    // The button's own flag, not the state its groups give it.
    if (!Button || Button->Interactable() == _isInteractable) return;
    // The new flag must be stored before Apply runs, as Apply picks sprites from the stored copy.
    _isInteractable = Button->Interactable();
    Apply();
}

void CompoundButtonImages::Apply() {
    for (const auto& image : CompoundImages)
        if (image.TargetImage)
            image.TargetImage->SetSprite(_isInteractable ? image.Interactable
                                                         : image.NotInteractable);
}

void CompoundButtonImages::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Button);
    for (auto& image : CompoundImages)
        map.Remap(image.TargetImage);
}

}  // namespace Korvane::Visual
