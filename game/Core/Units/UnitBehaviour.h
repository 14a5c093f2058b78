#pragma once
// A fighter on the battlefield of either team: health, target, attacks on a cooldown, states.
// (Being filled in; fields other code relies on are stable.)

#include "engine/scene/Component.h"

namespace Korvane::Core {

class UnitConfig;

class UnitBehaviour : public Engine::Component {
public:
    /// The configuration of the unit's kind; set on the template, shared by its copies.
    UnitConfig* Config = nullptr;
};

}  // namespace Korvane::Core
