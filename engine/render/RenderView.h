#pragma once
// What one camera sees: its matrices, its culling mask and the size of the picture.

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

namespace Engine {

struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    /// One bit per layer (bit n for layer n); objects on a cleared layer are not drawn.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Drawable size in pixels.
    glm::ivec2 viewportSize{540, 960};
    /// Where the drawable starts in the window, pixels from its bottom-left corner (a letterboxed
    /// picture starts beside a bar).
    glm::ivec2 viewportOrigin{0, 0};
    /// The whole window, pixels; beyond the drawable it is cleared black. 0: the drawable's size.
    glm::ivec2 windowSize{0, 0};

    bool SeesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u;
    }

    /// The main camera's view of a drawable of `pixelSize`; nothing when there is no enabled
    /// main camera.
    static std::optional<RenderView> FromMainCamera(glm::ivec2 pixelSize);
};

}  // namespace Engine
