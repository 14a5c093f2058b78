#pragma once
// Marks a surface on which the player may place units.

#include "engine/scene/Component.h"

namespace Korvane::Core {

class PlaceableArea : public Engine::Component {};

}  // namespace Korvane::Core
