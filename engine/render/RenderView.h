#pragma once
// What one camera sees: its matrices, its culling mask and the size of the picture.

#include <cstdint>

#include <glm/glm.hpp>

namespace Engine {

struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    /// One bit per layer (bit n for layer n); objects on a cleared layer are not drawn.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Drawable size in pixels.
    glm::ivec2 viewportSize{540, 960};

    bool SeesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u;
    }
};

}  // namespace Engine
