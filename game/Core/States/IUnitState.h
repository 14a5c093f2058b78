#pragma once
// One behaviour state of a unit, run by the unit five times a second.

namespace Korvane::Core {

class IUnitState {
public:
    virtual ~IUnitState() = default;
    virtual void Update() = 0;
};

}  // namespace Korvane::Core
