#pragma once
// A soft round shadow on the ground under its object (units): cheap, and readable from above.

#include "engine/scene/Component.h"

namespace Engine {

class BlobShadow final : public Component {
public:
    /// World units before the object's scale; values below 0 are taken as 0.
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius < 0.0f ? 0.0f : radius; }
    /// Darkness at the centre, 0..1 (clamped).
    float Opacity() const { return _opacity; }
    void SetOpacity(float opacity);
    /// Height of the ground below the object's origin, so a unit standing at y = 0 casts on it.
    float GroundOffset() const { return _groundOffset; }
    void SetGroundOffset(float offset) { _groundOffset = offset; }

private:
    float _radius = 0.5f;
    float _opacity = 0.45f;
    float _groundOffset = 0.0f;
};

}  // namespace Engine
