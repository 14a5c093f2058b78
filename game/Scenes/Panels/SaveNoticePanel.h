#pragma once
// The main menu's note about a damaged save, built hidden under the menu's content.

#include <glm/vec2.hpp>

#include "engine/scene/GameObject.h"

namespace Korvane::Scenes::Panels {

/// Builds the note centred at `position` of `parent` (canvas units) with its view.
void BuildSaveNotice(Engine::GameObject& parent, glm::vec2 position);

}  // namespace Korvane::Scenes::Panels
