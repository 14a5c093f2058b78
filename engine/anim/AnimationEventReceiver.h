#pragma once
// A component that hears the events of the clips its Animator plays (an animator above it, or
// on its own object), by name, at the moment playback passes them.

#include <string>

#include "engine/scene/Component.h"

namespace Engine {

class AnimationEventReceiver : public Component {
public:
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

}  // namespace Engine
