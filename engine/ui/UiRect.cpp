/*
 * Computes a rectangle from its parent's box, its anchors, pivot and size delta whenever it is
 * asked, going up through the parents and caching nothing. Only the transform holds a position, so
 * a setter that shifts the anchor reference has to measure the anchored position first and write
 * it back afterwards. The change then runs down the tree: each child rectangle gets the parent's
 * old and new boxes, re-places itself and hands its own old box on.
 */
#include "engine/ui/UiRect.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
glm::vec2 Xy(const glm::vec3& v) {
    return {v.x, v.y};
}

// The pivot lies at the origin: size (100, 40) with pivot (0.5, 0) gives min (-50, 0) and max (50,
// 40).
UiBox BoxOf(glm::vec2 size, glm::vec2 pivot) {
    return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

// A parent 200 wide, anchors 0.25 and 0.75 and a delta of 10 give 200 * 0.5 + 10 = 110.
glm::vec2 SizeIn(const UiBox& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 delta) {
    return parent.Size() * (anchorMax - anchorMin) + delta;
}
}  // namespace

UiRect* UiRect::ParentRect() const {
    GameObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<UiRect>() : nullptr;
}

// With no rectangle above, the box is empty and at the origin, so the size is the size delta alone
// and the anchor reference is (0, 0).
UiBox UiRect::ParentBox() const {
    UiRect* parent = ParentRect();
    return parent ? parent->LocalBox() : UiBox{};
}

glm::vec2 UiRect::AnchorReference(const UiBox& parentBox) const {
    glm::vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parentBox.min + parentBox.Size() * anchor;
}

glm::vec2 UiRect::Size() const {
    return SizeIn(ParentBox(), _anchorMin, _anchorMax, _sizeDelta);
}

UiBox UiRect::LocalBox() const {
    return BoxOf(Size(), _pivot);
}

glm::vec2 UiRect::AnchoredPosition() const {
    return Xy(Owner().GetTransform().LocalPosition()) - AnchorReference(ParentBox());
}

void UiRect::SetAnchoredPosition(glm::vec2 value) {
    Transform& t = Owner().GetTransform();
    glm::vec2 p = AnchorReference(ParentBox()) + value;
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
}

template <typename F>
void UiRect::ChangeLayout(F&& change) {
    // Both values depend on the fields `change` writes, so they must be read before it runs.
    UiBox oldBox = LocalBox();
    glm::vec2 anchored = AnchoredPosition();
    change();
    SetAnchoredPosition(anchored);
    LayoutChildren(oldBox);
}

void UiRect::SetAnchorMin(glm::vec2 value) {
    ChangeLayout([&] { _anchorMin = value; });
}

void UiRect::SetAnchorMax(glm::vec2 value) {
    ChangeLayout([&] { _anchorMax = value; });
}

void UiRect::SetPivot(glm::vec2 value) {
    ChangeLayout([&] { _pivot = value; });
}

void UiRect::SetSizeDelta(glm::vec2 value) {
    ChangeLayout([&] { _sizeDelta = value; });
}

void UiRect::SetSize(glm::vec2 size) {
    UiBox parent = ParentBox();
    // Solves the size formula for the delta: in a parent 200 wide with anchors 0 and 1, a size of
    // 150 stores 150 - 200 = -50.
    SetSizeDelta(size - parent.Size() * (_anchorMax - _anchorMin));
}

void UiRect::LayoutChildren(const UiBox& oldBox) {
    UiBox newBox = LocalBox();
    // Children depend on nothing of this rectangle but its box, so an unchanged box ends the
    // descent.
    if (oldBox.min == newBox.min && oldBox.max == newBox.max) return;
    for (const auto& child : Owner().Children())
        if (UiRect* rect = child->GetComponent<UiRect>()) rect->OnParentChanged(oldBox, newBox);
}

void UiRect::OnParentChanged(const UiBox& oldParent, const UiBox& newParent) {
    Transform& t = Owner().GetTransform();
    // The parent already has its new box by now, so the old position and size are worked out from
    // `oldParent`; AnchoredPosition() and LocalBox() would use the new one.
    glm::vec2 anchored = Xy(t.LocalPosition()) - AnchorReference(oldParent);
    UiBox oldBox = BoxOf(SizeIn(oldParent, _anchorMin, _anchorMax, _sizeDelta), _pivot);
    glm::vec2 p = AnchorReference(newParent) + anchored;
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
    LayoutChildren(oldBox);
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
    UiBox box = LocalBox();
    const Transform& t = Owner().GetTransform();
    return {t.TransformPoint({box.min.x, box.min.y, 0.0f}),
            t.TransformPoint({box.min.x, box.max.y, 0.0f}),
            t.TransformPoint({box.max.x, box.max.y, 0.0f}),
            t.TransformPoint({box.max.x, box.min.y, 0.0f})};
}

glm::vec3 UiRect::WorldPosition() const {
    return Owner().GetTransform().Position();
}

void UiRect::SetWorldPosition(const glm::vec3& position) {
    Owner().GetTransform().SetPosition(position);
}

glm::vec3 UiRect::LocalScale() const {
    return Owner().GetTransform().LocalScale();
}

void UiRect::SetLocalScale(const glm::vec3& scale) {
    Owner().GetTransform().SetLocalScale(scale);
}

bool UiRect::ContainsWorldPoint(glm::vec2 point) const {
    const Transform& t = Owner().GetTransform();
    glm::vec3 scale = t.LossyScale();
    // A scale near zero on x or y cannot be inverted, so the answer is given before the point is
    // mapped to local space.
    if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f) return false;
    glm::vec3 local = t.InverseTransformPoint({point.x, point.y, t.Position().z});
    return LocalBox().Contains(Xy(local));
}

}  // namespace Engine
