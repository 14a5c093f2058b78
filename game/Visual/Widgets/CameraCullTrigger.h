#pragma once
// Switches a camera's rendered layers while a panel is fully opaque, so nothing hidden behind
// it is drawn.

#include <cstdint>

#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class OpacityGroup;
}  // namespace Engine

namespace Korvane {

class CameraCullTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> Camera;
    std::uint32_t NewMask = 0;
    /// Optional: without one the mask is NewMask whenever this component is enabled.
    Engine::Ref<Engine::OpacityGroup> OpacityGroup;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

private:
    std::uint32_t _defaultMask = ~0u;
};

}  // namespace Korvane
