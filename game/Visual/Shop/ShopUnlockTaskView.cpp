/*
 * Fills the strip of a shop card from the unit's state: a locked unit shows its requirement's icon
 * and description, an unlocked one its bonus. Each widget is optional and updated separately.
 */
#include "game/Visual/Shop/ShopUnlockTaskView.h"

#include "engine/core/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Visual/Shop/BonusFormatter.h"

namespace Korvane {

void ShopUnlockTaskView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(Button);
    map.Remap(Image);
    map.Remap(TextBox);
}

void ShopUnlockTaskView::UpdateView(const Core::UnitConfig& config) {
    bool unlocked = config.Data().IsOpened;
    if (auto* image = Image.Get()) {
        if (unlocked) {
            image->SetSprite(BonusIcon);
        } else {
            auto kind = static_cast<std::size_t>(config.UnlockRequirement().Requirement);
            // The kind is a direct index, so the list needs an entry up to the highest kind in
            // use: Buy is 3 and needs four icons, and with three this throws instead of reading
            // past the end.
            if (kind >= Icons.size())
                throw Engine::SetupError("ShopUnlockTaskView: no icon for requirement kind " +
                                         std::to_string(kind));
            image->SetSprite(Icons[kind]);
        }
    }
    if (auto* text = TextBox.Get())
        text->SetText(unlocked ? Visual::BonusFormatter::Format(config.Bonus())
                               : config.UnlockRequirement().Description);
    if (auto* button = Button.Get()) button->SetEnabled(!unlocked);
}

}  // namespace Korvane
