/*
 * Keeps the shadow's opacity within 0..1 by clamping the given value.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

namespace Engine {

void BlobShadow::SetOpacity(float opacity) {
    _opacity = std::clamp(opacity, 0.0f, 1.0f);
}

}  // namespace Engine
