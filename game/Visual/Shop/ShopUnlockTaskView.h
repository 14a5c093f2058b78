#pragma once
// The strip under a shop card: what unlocks a locked unit (with the control that buys it), or the
// bonus of an unlocked one.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class Image;
class TextLabel;
}  // namespace Engine

namespace Korvane::Core {
class UnitConfig;
}

namespace Korvane {

class ShopUnlockTaskView : public Engine::Component {
public:
    /// The unlock control; switched off once the unit is unlocked.
    Engine::Ref<Engine::Button> Button;
    /// Sprite per requirement kind, indexed by its numeric value (None 0, FinishBranch 1, Buy 3).
    std::vector<std::string> Icons;
    std::string BonusIcon;
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::TextLabel> TextBox;

    void UpdateView(const Core::UnitConfig& config);

protected:
    void RemapReferences(const Engine::ReferenceMap& map) override;
};

}  // namespace Korvane
