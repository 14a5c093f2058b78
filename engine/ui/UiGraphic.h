#pragma once
// Something the interface draws on its rectangle: a colour, a hit-test flag and its place on a
// canvas.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace Engine {

class Canvas;
class UiRect;

class UiGraphic : public Component {
public:
    /// Linear RGBA, each 0..1.
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

    /// Whether taps and the pointer-over-interface test see this graphic.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    /// The nearest canvas above (or on) this object; null outside any canvas.
    Canvas* GetCanvas() const;
    /// The rectangle of this object; null when the object has none.
    UiRect* Rect() const;
    /// Own alpha times the opacity of every enclosing opacity group.
    float EffectiveAlpha() const;
    /// Drawn and hit-tested: enabled, active in the hierarchy, on a canvas.
    bool IsVisible() const;

protected:
    explicit UiGraphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
    glm::vec4 _color{1.0f};
    bool _raycastTarget;
};

}  // namespace Engine
