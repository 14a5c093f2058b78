#pragma once
// Marks an object that only developers should see: outside a development build it is gone before
// it is ever drawn or tapped.

#include "engine/scene/Component.h"

namespace Korvane {

class DebugBuildObjectOnly : public Engine::Component {
protected:
    void Awake() override;
};

}  // namespace Korvane
