#pragma once
// What the main camera sees this frame, as six planes worked out once a frame: lets per-object
// work that only shows on screen (posing a figure) skip objects out of view.

#include <array>
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/platform/Runtime.h"

namespace Engine {

class MainViewFrustum final : public RuntimeService {
public:
    explicit MainViewFrustum(Runtime& runtime) : _runtime(runtime) {}

    /// Whether any of the sphere may be in the main camera's view (the camera as it is the first
    /// time this frame asks); true when there is no main camera.
    bool MaySee(const glm::vec3& center, float radius);

private:
    void Refresh();

    Runtime& _runtime;
    std::uint64_t _frame = std::numeric_limits<std::uint64_t>::max();
    bool _hasCamera = false;
    std::array<glm::vec4, 6> _planes{};  // inward normals, plane distance in w
};

}  // namespace Engine
