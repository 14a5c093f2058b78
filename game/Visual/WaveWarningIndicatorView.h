#pragma once
// Makes a warning image pulse between its own colour and a warning colour.

#include <optional>

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Image;
}

namespace Korvane::Visual {

class WaveWarningIndicatorView : public Engine::Component {
public:
    WaveWarningIndicatorView() = default;
    WaveWarningIndicatorView(const WaveWarningIndicatorView& other)
        : Component(other), Duration(other.Duration), TargetColor(other.TargetColor) {}

    /// Seconds of each phase: to the warning colour, hold, back.
    float Duration = 0.25f;
    glm::vec4 TargetColor{1.0f, 0.2f, 0.1f, 1.0f};

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Image> _image;
    glm::vec4 _defaultColor{1.0f};
    std::optional<Engine::Sequence> _blink;
};

}  // namespace Korvane::Visual
