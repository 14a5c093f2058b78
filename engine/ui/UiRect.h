#pragma once
// The layout rectangle of an interface element: anchors in its parent's rectangle, size and pivot.
//
// The object's transform stays the truth for position, so moves and tweens of the transform and
// the anchored position always agree: anchoredPosition = localPosition.xy - anchor reference,
// where the reference is the point of the parent's rectangle picked by the anchors and the pivot.
// On a screen-space canvas, world coordinates are screen pixels (origin bottom-left, y up).

#include <array>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace Engine {

/// An axis-aligned rectangle in some local space.
struct UiBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

/// Distances in from the four edges of a rectangle, in the units of its space.
struct UiInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    bool operator==(const UiInsets&) const = default;
};

class UiRect final : public Component {
public:
    UiRect() = default;

    /// Anchors, each 0..1 of the parent's rectangle; min == max pins a point, min < max stretches.
    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    /// Keeps the anchored position and size delta, as layout tools do.
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    /// 0..1 of the own rectangle: the point the position and scale refer to.
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 value);

    /// The size beyond the anchored span (the whole size when both anchors are equal), canvas
    /// units.
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 value);
    /// The actual size, canvas units.
    glm::vec2 Size() const;
    void SetSize(glm::vec2 size);

    /// Position of the pivot relative to the anchor reference, canvas units.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);

    /// The rectangle in the object's own space (pivot at the origin).
    UiBox LocalBox() const;
    /// Corners in world space (screen pixels on a screen-space canvas): bottom-left, top-left,
    /// top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    glm::vec3 WorldPosition() const;
    void SetWorldPosition(const glm::vec3& position);
    glm::vec3 LocalScale() const;
    void SetLocalScale(const glm::vec3& scale);

    /// Whether a world-space point (screen pixels) lies inside the rectangle. A zero scale hits
    /// nothing.
    bool ContainsWorldPoint(glm::vec2 point) const;

    /// The rectangle of the parent object, or null at the top of a tree.
    UiRect* ParentRect() const;

private:
    friend class Canvas;
    glm::vec2 AnchorReference(const UiBox& parentBox) const;
    UiBox ParentBox() const;
    /// Re-places the child rectangles after this one changed from `oldBox`, keeping their
    /// anchored positions.
    void LayoutChildren(const UiBox& oldBox);
    void OnParentChanged(const UiBox& oldParent, const UiBox& newParent);
    /// Runs `change` while keeping the anchored position and re-placing the children.
    template <typename F>
    void ChangeLayout(F&& change);

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
};

}  // namespace Engine
