#pragma once
// The skin-progress widget shared by the upgrade windows and the shop cards: three pips between
// the current and the next skin's emblem, and a max mark once the last skin is complete.

#include <string>

#include "engine/scene/GameObject.h"
#include "game/Scenes/Panels/PanelBuilder.h"
// Whole, not declared: callers keep the widget in a Ref, which needs the complete type.
#include "game/Visual/Shop/UnitLevelProgressView.h"

namespace Korvane::Scenes::Panels {

/// A row `width` wide centred at `position` of `parent`; its pips are made from a template that
/// this call adds to the parent's scene.
Visual::UnitLevelProgressView& SkinProgress(Engine::GameObject& parent, glm::vec2 position,
                                            float width);

}  // namespace Korvane::Scenes::Panels
