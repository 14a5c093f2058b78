#pragma once
// Marker components of a location: only their object's position is used.

#include "engine/scene/Component.h"

namespace Korvane::Core {

/// Where a location joins the previous one (start) or the next one (end).
class LocationAnchorPoint : public Engine::Component {};

/// The point the camera is brought to when the location is created.
class CameraTargetPoint : public Engine::Component {};

}  // namespace Korvane::Core
